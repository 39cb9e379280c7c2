#include "bank/descriptions.h"

#include "bank/game_rules.h"
#include "bank/legacy_text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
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

// "Sound N" for every sound a bank may have, in one table that is never freed, written a block of
// sounds at a time at first use: a bank without a description file opens tens of thousands of
// these, and each only points into the table. All of it is zero until then, so starting the
// program costs nothing.
constexpr int Slot = 12; // "Sound 32767" and no more
constexpr int Block = 1024;
char16_t defaultTexts[MaxSounds][Slot];
std::atomic<bool> blockWritten[(MaxSounds + Block - 1) / Block];
std::mutex writingBlock;

void writeDefaultBlock(int first) {
    const QStringView prefix(u"Sound ");
    for (int i = first; i < std::min(first + Block, MaxSounds); ++i) {
        char16_t digits[10];
        char16_t *start = std::end(digits);
        for (auto number = unsigned(i) + 1; number > 0; number /= 10)
            *--start = char16_t(u'0' + number % 10);
        std::copy(start, std::end(digits),
                  std::copy_n(prefix.utf16(), prefix.size(), defaultTexts[i]));
    }
}

// The length of "Sound N": its lengths are counted rather than kept, a table less to fill.
qsizetype defaultLength(int index) {
    qsizetype length = 7;
    for (int number = index + 1; number >= 10; number /= 10)
        ++length;
    return length;
}

QString defaultDescription(int index) {
    if (index < 0 || index >= MaxSounds)
        return QStringLiteral("Sound ") + QString::number(qint64(index) + 1);
    // Checked without the lock each time: a call_once would cost more than the text itself.
    std::atomic<bool> &written = blockWritten[index / Block];
    if (!written.load(std::memory_order_acquire)) {
        const std::lock_guard lock(writingBlock);
        if (!written.load(std::memory_order_relaxed)) {
            writeDefaultBlock(index / Block * Block);
            written.store(true, std::memory_order_release);
        }
    }
    // The table holds UTF-16 code units, which is what a QChar is.
    return QString::fromRawData(
        reinterpret_cast<const QChar *>(defaultTexts[index]), // NOLINT(*-reinterpret-cast)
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
