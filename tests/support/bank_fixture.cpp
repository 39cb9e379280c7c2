#include "support/bank_fixture.h"

#include "bank/record_fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace sondrel {

QByteArray EncodeRecords(GameKind kind, const std::vector<TestRecord> &records) {
    QByteArray bytes;
    for (const TestRecord &r : records) {
        bytes += LongToBytes(r.offset, 4) + LongToBytes(r.length, 4) + LongToBytes(r.sampleRate, 4);
        if (kind == GameKind::Gta2)
            bytes += LongToBytes(r.variationRange, 4);
        if (kind != GameKind::Gta)
            bytes += LongToBytes(r.loopStart, 4) + LongToBytes(r.loopEnd, 4);
    }
    return bytes;
}

std::vector<TestRecord> BackToBack(const std::vector<int32_t> &lengths) {
    std::vector<TestRecord> records;
    int32_t offset = 0;
    for (int32_t length : lengths) {
        records.push_back({offset, length});
        offset += length;
    }
    return records;
}

QString BankFolder::write(const QString &name, const QByteArray &bytes) const {
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(file));
    return file;
}

QString BankFolder::writeBank(const QString &sdtName,
                              const std::vector<TestRecord> &records) const {
    qint64 end = 0;
    for (const TestRecord &r : records)
        end = std::max<qint64>(end, qint64(r.offset) + r.length);
    QByteArray raw(end, 0);
    for (qint64 i = 0; i < end; ++i)
        raw[i] = static_cast<char>(i * 7);
    write(sdtName.left(sdtName.size() - 4) + QStringLiteral(".raw"), raw);
    return write(sdtName, EncodeRecords(GameKindOf(QFileInfo(sdtName).fileName()), records));
}

void ClearSettings() {
    QSettings settings(QStringLiteral("Sondrel"), QStringLiteral("Sondrel"));
    settings.clear();
    settings.sync();
}

QByteArray ReadFileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace sondrel
