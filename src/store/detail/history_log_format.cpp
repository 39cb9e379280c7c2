#include "store/detail/history_log_format.h"

#include "bank/game_rules.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace sondrel {

namespace {

constexpr char EntryMark[] = "SONDRELE";
constexpr char LogMark[] = "SONDRELL";
// Version 1 held each sound's index and data flag as two numbers of the stream.
constexpr quint32 Version = 2;
// A sound in the sounds' bytes: its index, with this bit set when its data is kept.
constexpr quint32 DataKept = 0x80000000U;
// The stream's own format is fixed, so a later Qt reads what an earlier one wrote.
constexpr auto StreamVersion = QDataStream::Qt_6_0;
// No entry takes fewer bytes: a count beyond them is not ours.
constexpr qint64 SmallestEntry = 48;

void write(QDataStream &out, const BankIdentity &identity) {
    out << qint64(identity.sdtSize) << identity.recordsHash << qint64(identity.rawSize);
}

void read(QDataStream &in, BankIdentity &identity) {
    qint64 sdtSize = -1;
    qint64 rawSize = -1;
    in >> sdtSize >> identity.recordsHash >> rawSize;
    identity.sdtSize = sdtSize;
    identity.rawSize = rawSize;
}

void write(QDataStream &out, const HistoryEntry &entry) {
    out << entry.id << entry.name << qint64(entry.time.toMSecsSinceEpoch()) << entry.undone
        << qint32(entry.pending);
    write(out, entry.before);
    write(out, entry.after);
    // The sounds in one piece: a hundred of them took more than the rest of the log.
    QByteArray sounds(qsizetype(entry.sounds.size()) * 4, Qt::Uninitialized);
    for (size_t i = 0; i < entry.sounds.size(); ++i)
        qToLittleEndian(quint32(entry.sounds[i]) | (entry.withData[i] ? DataKept : 0),
                        sounds.data() + 4 * i);
    out << entry.wholeBank << entry.image << sounds << entry.kept << entry.pendingKept
        << qint64(entry.bytesKept);
}

bool read(QDataStream &in, HistoryEntry &entry) {
    qint64 time = 0;
    qint32 pending = -1;
    in >> entry.id >> entry.name >> time >> entry.undone >> pending;
    read(in, entry.before);
    read(in, entry.after);
    QByteArray sounds;
    in >> entry.wholeBank >> entry.image >> sounds;
    if (in.status() != QDataStream::Ok || sounds.size() % 4 != 0 || pending < 0 ||
        pending > qint32(HistoryEntry::Pending::Redo))
        return false;
    for (qsizetype at = 0; at < sounds.size(); at += 4) {
        const quint32 sound = qFromLittleEndian<quint32>(sounds.constData() + at);
        entry.sounds.push_back(int(sound & ~DataKept));
        entry.withData.push_back((sound & DataKept) != 0);
    }
    qint64 bytesKept = 0;
    in >> entry.kept >> entry.pendingKept >> bytesKept;
    entry.time = QDateTime::fromMSecsSinceEpoch(time, Qt::UTC);
    entry.pending = HistoryEntry::Pending(pending);
    entry.bytesKept = bytesKept;
    return in.status() == QDataStream::Ok && wellFormed(entry);
}

// A stream over bytes that begin with mark and the version.
bool opened(QDataStream &in, const char *mark) {
    in.setVersion(StreamVersion);
    char start[8];
    quint32 version = 0;
    if (in.readRawData(start, 8) != 8 || !std::equal(start, start + 8, mark))
        return false;
    in >> version;
    return in.status() == QDataStream::Ok && version == Version;
}

QDataStream &begun(QDataStream &out, const char *mark) {
    out.setVersion(StreamVersion);
    out.writeRawData(mark, 8);
    return out << Version;
}

} // namespace

bool wellFormed(const HistoryEntry &entry) {
    return !entry.id.isEmpty() && entry.time.isValid() &&
           std::all_of(entry.sounds.begin(), entry.sounds.end(),
                       [](int index) { return index >= 0 && index < MaxSounds; });
}

QByteArray encodeEntry(const HistoryEntry &entry) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(begun(out, EntryMark), entry);
    return bytes;
}

std::optional<HistoryEntry> decodeEntry(const QByteArray &bytes) {
    QDataStream in(bytes);
    HistoryEntry entry;
    if (!opened(in, EntryMark) || !read(in, entry) || !in.atEnd())
        return std::nullopt;
    return entry;
}

QByteArray encodeLog(int dropped, const std::vector<HistoryEntry> &entries) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    begun(out, LogMark) << qint32(dropped) << quint32(entries.size());
    for (const HistoryEntry &entry : entries)
        write(out, entry);
    return bytes;
}

std::optional<std::pair<int, std::vector<HistoryEntry>>> decodeLog(const QByteArray &bytes) {
    QDataStream in(bytes);
    qint32 dropped = -1;
    quint32 count = 0;
    if (!opened(in, LogMark))
        return std::nullopt;
    in >> dropped >> count;
    if (in.status() != QDataStream::Ok || dropped < 0 ||
        qint64(count) * SmallestEntry > bytes.size())
        return std::nullopt;
    std::vector<HistoryEntry> entries;
    for (quint32 i = 0; i < count; ++i) {
        if (!read(in, entries.emplace_back()))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    return std::pair{int(dropped), std::move(entries)};
}

} // namespace sondrel
