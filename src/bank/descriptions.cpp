#include "bank/descriptions.h"

#include "bank/legacy_text.h"

#include <QFile>
#include <QFileInfo>

namespace sondrel {

// Only the lines the bank needs are read, so a file of nothing but line breaks costs nothing.
QStringList readDescriptionLines(const QString &path, int count) {
    QFile file(path);
    // Only a plain file: a FIFO or device would never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    for (int read = 0; read < count && bytes.size() < MaxDescriptionFileSize;) {
        const QByteArray line = file.readLine(MaxDescriptionFileSize - bytes.size() + 1);
        if (line.isEmpty())
            break;
        bytes += line;
        read += line.endsWith('\n') ? 1 : 0;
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
