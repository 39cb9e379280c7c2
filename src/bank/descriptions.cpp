#include "bank/descriptions.h"

#include "bank/legacy_text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sondrel {

// Only the lines the bank needs are kept. The file is read a block at a time, so each line costs
// memory in proportion to its length.
QStringList readDescriptionLines(const QString &path, int count) {
    constexpr qint64 BlockSize = qint64(64) << 10;
    QFile file(path);
    // Only a plain file: a FIFO or device would never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    for (int read = 0; read < count && bytes.size() < MaxDescriptionFileSize;) {
        const QByteArray block =
            file.read(std::min(BlockSize, MaxDescriptionFileSize - bytes.size()));
        if (block.isEmpty())
            break;
        qsizetype kept = 0;
        while (read < count) {
            const qsizetype end = block.indexOf('\n', kept);
            if (end < 0) {
                kept = block.size();
                break;
            }
            kept = end + 1;
            ++read;
        }
        bytes += block.first(kept);
    }
    QStringList lines = decodeLegacyText(bytes).split(u'\n');
    if (lines.size() > count)
        lines.resize(count);
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

namespace {

QString defaultDescription(int index) {
    return QStringLiteral("Sound ") + QString::number(index + 1);
}

} // namespace

QStringList readDescriptions(const QString &path, int count) {
    QStringList descriptions = readDescriptionLines(path, count);
    descriptions.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (i == descriptions.size())
            descriptions.append(QString());
        if (descriptions[i].isEmpty())
            descriptions[i] = defaultDescription(i);
    }
    return descriptions;
}

} // namespace sondrel
