#include "bank/descriptions.h"

#include "bank/game_rules.h"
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

// "Sound N" for every sound a bank may have, in one table made when the program is built: a bank
// without a description file opens tens of thousands of these, and each only points into the
// table. Read-only data of the program, it costs no memory of its own and no time to write.
constexpr int Slot = 12; // "Sound 32767" and no more

struct DefaultTexts {
    char16_t text[MaxSounds][Slot];
};

// Plain loops: the compiler counts every step it takes to make the table.
constexpr DefaultTexts makeDefaultTexts() {
    constexpr char16_t Prefix[] = u"Sound ";
    constexpr int PrefixLength = std::size(Prefix) - 1;
    DefaultTexts table{};
    for (int i = 0; i < MaxSounds; ++i) {
        char16_t *text = table.text[i];
        for (int c = 0; c < PrefixLength; ++c)
            text[c] = Prefix[c];
        int digits = 1;
        for (int rest = (i + 1) / 10; rest > 0; rest /= 10)
            ++digits;
        for (int number = i + 1, c = PrefixLength + digits - 1; c >= PrefixLength;
             --c, number /= 10)
            text[c] = char16_t(u'0' + number % 10);
    }
    return table;
}

constinit const DefaultTexts defaultTexts = makeDefaultTexts();

// The length of "Sound N", counted rather than kept: "Sound " and N's digits, at most five.
static_assert(MaxSounds < 100000);
qsizetype defaultLength(int index) {
    const int number = index + 1;
    return 7 + qsizetype(number >= 10) + qsizetype(number >= 100) + qsizetype(number >= 1000) +
           qsizetype(number >= 10000);
}

QString defaultDescription(int index) {
    if (index < 0 || index >= MaxSounds)
        return QStringLiteral("Sound ") + QString::number(qint64(index) + 1);
    // The table holds UTF-16 code units, which is what a QChar is.
    return QString::fromRawData(
        reinterpret_cast<const QChar *>(defaultTexts.text[index]), // NOLINT(*-reinterpret-cast)
        defaultLength(index));
}

} // namespace

QStringList readDescriptions(const QString &path, int count) {
    QStringList lines = readDescriptionLines(path, count);
    // Every name is put in place: a large bank opens tens of thousands, mostly default ones.
    QStringList descriptions(std::max(count, 0));
    QString *out = descriptions.data();
    for (int i = 0; i < count; ++i)
        out[i] = i < lines.size() && !lines.at(i).isEmpty() ? std::move(lines[i])
                                                            : defaultDescription(i);
    return descriptions;
}

} // namespace sondrel
