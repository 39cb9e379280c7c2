#include "bank/descriptions.h"

#include "bank/game_rules.h"
#include "bank/legacy_text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <mutex>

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

// "Sound N" for every sound a bank may have, written into one table that is never freed, a block
// of sounds at its first use: a bank without a description file opens tens of thousands of
// these, and each only points into the table.
QString defaultDescription(int index) {
    if (index < 0 || index >= MaxSounds)
        return QStringLiteral("Sound ") + QString::number(qint64(index) + 1);
    constexpr int Slot = 12; // "Sound 32767" and no more
    constexpr int Block = 1024;
    static char16_t table[MaxSounds][Slot];
    static qsizetype lengths[MaxSounds];
    static std::once_flag written[(MaxSounds + Block - 1) / Block];
    std::call_once(written[index / Block], [first = index / Block * Block] {
        const QStringView prefix(u"Sound ");
        for (int i = first; i < std::min(first + Block, MaxSounds); ++i) {
            char16_t digits[10];
            char16_t *start = std::end(digits);
            for (auto number = unsigned(i) + 1; number > 0; number /= 10)
                *--start = char16_t(u'0' + number % 10);
            const char16_t *end = std::copy(start, std::end(digits),
                                            std::copy_n(prefix.utf16(), prefix.size(), table[i]));
            lengths[i] = end - table[i];
        }
    });
    // The table holds UTF-16 code units, which is what a QChar is.
    return QString::fromRawData(
        reinterpret_cast<const QChar *>(table[index]), // NOLINT(*-reinterpret-cast)
        lengths[index]);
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
