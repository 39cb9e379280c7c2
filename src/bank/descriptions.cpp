#include "bank/descriptions.h"

#include "bank/legacy_text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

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

// In one allocation: a bank without a description file needs tens of thousands of these.
QString defaultDescription(int index) {
    char16_t digits[10];
    char16_t *first = std::end(digits);
    for (auto number = unsigned(index) + 1; number > 0; number /= 10)
        *--first = char16_t(u'0' + number % 10);
    const QStringView prefix(u"Sound ");
    QString text(prefix.size() + (std::end(digits) - first), Qt::Uninitialized);
    std::copy(first, std::end(digits), std::copy_n(prefix.utf16(), prefix.size(), text.data()));
    return text;
}

} // namespace

QStringList readDescriptions(const QString &path, int count) {
    const QStringList lines = readDescriptionLines(path, count);
    QStringList descriptions;
    descriptions.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString &line = i < lines.size() ? lines.at(i) : QString();
        descriptions.append(line.isEmpty() ? defaultDescription(i) : line);
    }
    return descriptions;
}

} // namespace sondrel
