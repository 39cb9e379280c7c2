#include "bank/descriptions.h"

#include "bank/legacy_text.h"

#include <QFile>

namespace sondrel {

QStringList readDescriptionLines(const QString &path, int count) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = decodeLegacyText(file.read(MaxDescriptionFileSize)).split(u'\n');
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
