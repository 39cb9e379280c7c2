/*
 * Makes sound bank files for tests and reads files back for comparison. Records pass through
 * encodeRecords to become the index bytes, while writeBank sizes a raw file from the same records
 * and puts it beside the index. A failed open or a short write of a fixture ends the process
 * through qFatal, so a test does not go on with half a bank.
 */
#include "support/bank_fixture.h"

#include "bank/record_fields.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace sondrel {

QByteArray encodeRecords(GameKind kind, const std::vector<TestRecord> &records) {
    QByteArray bytes;
    for (const TestRecord &r : records) {
        const auto field = [](int32_t value) { return LongToBytes(value, 4).value(); };
        bytes += field(r.offset) + field(r.length) + field(r.sampleRate);
        // The order of the appends is the layout. With four bytes to a field, a GTA record takes
        // 12 bytes, a GTA2 one 24 with the range ahead of the loop, and other kinds 20.
        if (kind == GameKind::Gta2)
            bytes += field(r.variationRange);
        if (kind != GameKind::Gta)
            bytes += field(r.loopStart) + field(r.loopEnd);
    }
    return bytes;
}

std::vector<TestRecord> backToBack(const std::vector<int32_t> &lengths) {
    std::vector<TestRecord> records;
    // Lengths 10, 20 and 5 give offsets 0, 10 and 30. The running sum has 32 bits, so the lengths
    // together must stay below 2 GiB.
    int32_t offset = 0;
    for (int32_t length : lengths) {
        records.push_back({offset, length});
        offset += length;
    }
    return records;
}

QString BankFolder::write(const QString &name, const QByteArray &bytes) const {
    QString file = path(name);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(file));
    return file;
}

QString BankFolder::writeBank(const QString &sdtName,
                              const std::vector<TestRecord> &records) const {
    qint64 end = 0;
    // The furthest end counts, not the last record's, so records may overlap or come in any order.
    for (const TestRecord &r : records)
        end = std::max<qint64>(end, qint64(r.offset) + r.length);
    // Four characters are cut off as the extension, so sdtName must end in one of that length.
    QFile raw(path(sdtName.left(sdtName.size() - 4) + QStringLiteral(".raw")));
    if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(raw.fileName()));
    QByteArray piece;
    for (qint64 done = 0; done < end; done += piece.size()) {
        piece.resize(std::min<qint64>(end - done, 1 << 20));
        // done + i is the position in the whole file, so the pattern runs on across pieces: byte
        // 37 holds 259 cut to 8 bits, which is 3.
        for (qsizetype i = 0; i < piece.size(); ++i)
            piece[i] = static_cast<char>((done + i) * 7);
        if (raw.write(piece) != piece.size())
            qFatal("cannot write fixture %s", qPrintable(raw.fileName()));
    }
    return write(sdtName, encodeRecords(GameKindOf(QFileInfo(sdtName).fileName()), records));
}

void writeFilesHoldingTheirNames(const QString &folder, const QStringList &names) {
    QDir().mkpath(folder);
    for (const QString &name : names) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8()) != name.toUtf8().size())
            qFatal("cannot write fixture %s", qPrintable(file.fileName()));
    }
}

void clearSettings() {
    QSettings settings(QStringLiteral("Sondrel"), QStringLiteral("Sondrel"));
    settings.clear();
    settings.sync();
}

QByteArray readFileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::map<QString, QByteArray> filesBelow(const QString &folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // An unreadable file is still listed, with the same empty bytes as an empty one.
        files[QDir(folder).relativeFilePath(path)] = readFileBytes(path);
    }
    return files;
}

} // namespace sondrel
