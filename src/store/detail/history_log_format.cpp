#include "store/detail/history_log_format.h"

#include "bank/game_rules.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <xxhash.h>

#include <algorithm>

namespace sondrel {

namespace {

constexpr char EntryMark[] = "SONDRELE";
constexpr char LogMark[] = "SONDRELL";
// Version 1 held each sound's index and data flag as two numbers of the stream.
constexpr quint32 Version = 2;
// A log of version 3 may be followed by updates, each appended by a change.
constexpr quint32 LogVersion = 3;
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

// A stream over bytes that begin with mark and a version; returns the version, 0 for none.
quint32 opened(QDataStream &in, const char *mark) {
    in.setVersion(StreamVersion);
    char start[8];
    quint32 version = 0;
    if (in.readRawData(start, 8) != 8 || !std::equal(start, start + 8, mark))
        return 0;
    in >> version;
    return in.status() == QDataStream::Ok ? version : 0;
}

QDataStream &begun(QDataStream &out, const char *mark, quint32 version) {
    out.setVersion(StreamVersion);
    out.writeRawData(mark, 8);
    return out << version;
}

quint64 digestOf(QByteArrayView bytes) {
    return XXH3_64bits(bytes.data(), size_t(bytes.size()));
}

// Applies one update to the log's entries: the removed ones go, the others take the place of
// theirs or come last.
bool applyUpdate(const QByteArray &bytes, DecodedLog &log) {
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    qint32 dropped = -1;
    quint32 removedCount = 0;
    in >> dropped >> removedCount;
    if (in.status() != QDataStream::Ok || dropped < 0 || removedCount > log.entries.size())
        return false;
    for (quint32 i = 0; i < removedCount; ++i) {
        QString id;
        in >> id;
        std::erase_if(log.entries, [&](const HistoryEntry &e) { return e.id == id; });
    }
    quint32 putCount = 0;
    in >> putCount;
    if (in.status() != QDataStream::Ok || qint64(putCount) * SmallestEntry > bytes.size())
        return false;
    for (quint32 i = 0; i < putCount; ++i) {
        HistoryEntry entry;
        if (!read(in, entry))
            return false;
        const auto same = std::find_if(log.entries.begin(), log.entries.end(),
                                       [&](const HistoryEntry &e) { return e.id == entry.id; });
        if (same != log.entries.end())
            *same = std::move(entry);
        else
            log.entries.push_back(std::move(entry));
    }
    log.dropped = dropped;
    return in.atEnd();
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
    write(begun(out, EntryMark, Version), entry);
    return bytes;
}

std::optional<HistoryEntry> decodeEntry(const QByteArray &bytes) {
    QDataStream in(bytes);
    HistoryEntry entry;
    if (opened(in, EntryMark) != Version || !read(in, entry) || !in.atEnd())
        return std::nullopt;
    return entry;
}

QByteArray encodeLog(int dropped, const std::vector<HistoryEntry> &entries) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    begun(out, LogMark, LogVersion) << qint32(dropped) << quint32(entries.size());
    for (const HistoryEntry &entry : entries)
        write(out, entry);
    return bytes;
}

QByteArray encodeLogUpdate(int dropped, const QStringList &removed,
                           const std::vector<HistoryEntry> &put) {
    QByteArray update;
    QDataStream out(&update, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << qint32(dropped) << quint32(removed.size());
    for (const QString &id : removed)
        out << id;
    out << quint32(put.size());
    for (const HistoryEntry &entry : put)
        write(out, entry);
    QByteArray bytes;
    QDataStream framed(&bytes, QIODevice::WriteOnly);
    framed.setVersion(StreamVersion);
    framed << quint32(update.size());
    framed.writeRawData(update.constData(), int(update.size()));
    framed << digestOf(update);
    return bytes;
}

std::optional<DecodedLog> decodeLog(const QByteArray &bytes) {
    QDataStream in(bytes);
    qint32 dropped = -1;
    quint32 count = 0;
    const quint32 version = opened(in, LogMark);
    if (version != Version && version != LogVersion)
        return std::nullopt;
    in >> dropped >> count;
    if (in.status() != QDataStream::Ok || dropped < 0 ||
        qint64(count) * SmallestEntry > bytes.size())
        return std::nullopt;
    DecodedLog log;
    log.dropped = dropped;
    for (quint32 i = 0; i < count; ++i) {
        if (!read(in, log.entries.emplace_back()))
            return std::nullopt;
    }
    log.wholeLength = in.device()->pos();
    if (version == Version) {
        // Rewritten whole by the next change: an older program reads no updates.
        log.appendable = false;
        return in.atEnd() ? std::optional(std::move(log)) : std::nullopt;
    }
    // An update cut short or damaged (the log is not flushed) ends the log there: its steps are
    // settled from their kept files.
    for (;;) {
        quint32 length = 0;
        in >> length;
        if (in.status() != QDataStream::Ok || qint64(length) + 12 > bytes.size() - log.wholeLength)
            break;
        const QByteArray update = bytes.sliced(log.wholeLength + 4, length);
        quint64 digest = 0;
        in.skipRawData(int(length));
        in >> digest;
        if (in.status() != QDataStream::Ok || digest != digestOf(update))
            break;
        DecodedLog updated = log;
        if (!applyUpdate(update, updated))
            break;
        log = std::move(updated);
        log.wholeLength = in.device()->pos();
        ++log.updates;
    }
    log.appendable = log.wholeLength == bytes.size();
    return log;
}

} // namespace sondrel
