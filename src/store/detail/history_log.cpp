#include "store/detail/history_log.h"

#include "bank/game_rules.h"
#include "common/filesystem_path.h"
#include "common/messages.h"
#include "store/detail/zstd_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The records' digest, taken twice in every change over the whole index: BLAKE2b is twice as fast
// as SHA-256 here and as safe against a change made outside going unseen.
constexpr auto RecordsHash = QCryptographicHash::Blake2b_256;

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

QString logFile(const QString &folder) {
    return folder + u"/log.json"_s;
}

QJsonObject toJson(const BankIdentity &identity) {
    return {{u"sdtSize"_s, double(identity.sdtSize)},
            {u"recordsHash"_s, QString::fromLatin1(identity.recordsHash.toHex())},
            {u"rawSize"_s, double(identity.rawSize)}};
}

BankIdentity identityFromJson(const QJsonObject &object) {
    return {qint64(object[u"sdtSize"_s].toDouble(-1)),
            QByteArray::fromHex(object[u"recordsHash"_s].toString().toLatin1()),
            qint64(object[u"rawSize"_s].toDouble(-1))};
}

QJsonObject toJson(const HistoryEntry &entry) {
    QJsonArray sounds;
    for (size_t i = 0; i < entry.sounds.size(); ++i)
        sounds.append(QJsonArray{entry.sounds[i], bool(entry.withData[i])});
    return {{u"id"_s, entry.id},
            {u"name"_s, entry.name},
            {u"time"_s, entry.time.toUTC().toString(Qt::ISODate)},
            {u"undone"_s, entry.undone},
            {u"pending"_s, int(entry.pending)},
            {u"before"_s, toJson(entry.before)},
            {u"after"_s, toJson(entry.after)},
            {u"wholeBank"_s, entry.wholeBank},
            {u"sounds"_s, sounds},
            {u"kept"_s, entry.kept},
            {u"pendingKept"_s, entry.pendingKept},
            {u"bytesKept"_s, double(entry.bytesKept)}};
}

std::optional<HistoryEntry> entryFromJson(const QJsonObject &object) {
    HistoryEntry entry;
    entry.id = object[u"id"_s].toString();
    entry.name = object[u"name"_s].toString();
    entry.time = QDateTime::fromString(object[u"time"_s].toString(), Qt::ISODate);
    entry.undone = object[u"undone"_s].toBool();
    const int pending = object[u"pending"_s].toInt();
    if (pending < 0 || pending > int(HistoryEntry::Pending::Redo) || entry.id.isEmpty() ||
        !entry.time.isValid())
        return std::nullopt;
    entry.pending = HistoryEntry::Pending(pending);
    entry.before = identityFromJson(object[u"before"_s].toObject());
    entry.after = identityFromJson(object[u"after"_s].toObject());
    entry.wholeBank = object[u"wholeBank"_s].toBool();
    for (const auto &sound : object[u"sounds"_s].toArray()) {
        const QJsonArray pair = sound.toArray();
        const int index = pair.at(0).toInt(-1);
        if (index < 0 || index >= MaxSounds)
            return std::nullopt;
        entry.sounds.push_back(index);
        entry.withData.push_back(pair.at(1).toBool());
    }
    entry.kept = object[u"kept"_s].toString();
    entry.pendingKept = object[u"pendingKept"_s].toString();
    entry.bytesKept = qint64(object[u"bytesKept"_s].toDouble());
    return entry;
}

// Oldest entries go, and their kept files, until the rest fit in the limit; the newest stays.
void keepWithinLimit(const QString &folder, HistoryLog &log) {
    qint64 total = 0;
    for (const HistoryEntry &entry : log.entries)
        total += entry.bytesKept;
    const qint64 limit = historyLimit();
    size_t dropped = 0;
    while (total > limit && dropped + 1 < log.entries.size()) {
        total -= log.entries[dropped].bytesKept;
        removeKept(folder, log.entries[dropped].kept);
        ++dropped;
    }
    log.entries.erase(log.entries.begin(), log.entries.begin() + qsizetype(dropped));
    log.dropped += int(dropped);
}

// The bytes of raw's extents added to out a piece at a time.
Result addExtents(FileOps &ops, const FileHandle &raw,
                  const std::vector<std::pair<qint64, qint64>> &extents, ZstdFileWriter &out) {
    constexpr qint64 PieceSize = qint64(1) << 20;
    QByteArray piece(PieceSize, Qt::Uninitialized);
    for (const auto &[position, length] : extents) {
        for (qint64 done = 0; done < length;) {
            const qint64 count = std::min(PieceSize, length - done);
            if (Result r = ops.readAt(raw, position + done, piece.data(), count); !r)
                return r;
            if (Result r = out.add(piece.constData(), count); !r)
                return r;
            done += count;
        }
    }
    return {};
}

// Replaced at once by a rename, but not flushed.
bool replaceUnflushed(const QString &path, const QByteArray &bytes) {
    QTemporaryFile file(QFileInfo(path).path() + u"/log-XXXXXX"_s);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    std::error_code error;
    std::filesystem::rename(toFilesystemPath(file.fileName()), toFilesystemPath(path), error);
    if (error)
        return false;
    file.setAutoRemove(false);
    return true;
}

} // namespace

qint64 historyLimitOf(const QString &text) {
    bool ok = false;
    const qint64 limit = text.trimmed().toLongLong(&ok);
    return ok && limit >= 0 ? limit : DefaultHistoryLimit;
}

qint64 historyLimit() {
    return historyLimitOf(QSettings().value(QString::fromLatin1(HistoryLimitKey)).toString());
}

QString historyFolderOf(const QString &sdtPath) {
    const QFileInfo info(sdtPath);
    const QString canonical =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray key =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/history/"_s +
           QString::fromLatin1(key.left(32));
}

BankIdentity identityOf(qint64 sdtSize, const std::vector<SdtRecord> &records, qint64 rawSize) {
    QCryptographicHash hash(RecordsHash);
    for (const SdtRecord &record : records)
        hash.addData(record);
    return {sdtSize, hash.result(), rawSize};
}

ResultOf<BankIdentity> identityOfFiles(const QString &sdtPath, const QString &rawPath,
                                       GameKind kind) {
    QFile sdt(sdtPath);
    if (!sdt.open(QIODevice::ReadOnly))
        return fileError();
    const QByteArray bytes = sdt.read(qint64(MaxSounds) * RecordSizeOf(kind));
    const int recordSize = RecordSizeOf(kind);
    QCryptographicHash hash(RecordsHash);
    hash.addData(QByteArrayView(bytes).first(bytes.size() / recordSize * recordSize));
    return BankIdentity{sdt.size(), hash.result(), QFileInfo(rawPath).size()};
}

ResultOf<HistoryLog> readLog(const QString &folder) {
    HistoryLog log;
    QFile file(logFile(folder));
    if (!file.exists())
        return log;
    // A log is small; a huge one is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (qint64(64) << 20))
        return fileError();
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return fileError();
    const QJsonObject object = document.object();
    log.dropped = object[u"dropped"_s].toInt(-1);
    if (log.dropped < 0 || !object[u"entries"_s].isArray())
        return fileError();
    for (const auto &value : object[u"entries"_s].toArray()) {
        auto entry = entryFromJson(value.toObject());
        if (!entry)
            return fileError();
        log.entries.push_back(std::move(*entry));
    }
    return log;
}

Result writeLog(const QString &folder, const HistoryLog &log, LogFlush flush) {
    if (!QDir().mkpath(folder))
        return fileError();
    QJsonArray entries;
    for (const HistoryEntry &entry : log.entries)
        entries.append(toJson(entry));
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{u"dropped"_s, log.dropped}, {u"entries"_s, entries}})
            .toJson(QJsonDocument::Compact);
    if (flush == LogFlush::Later) {
        if (!replaceUnflushed(logFile(folder), bytes))
            return fileError();
    } else {
        QSaveFile file(logFile(folder));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return fileError();
    }
    // A write past a file-size limit can go unreported until here.
    return QFileInfo(logFile(folder)).size() == bytes.size() ? Result() : Result(fileError());
}

QString keptSoundsFile(const QString &folder, const QString &stem) {
    return folder + u'/' + stem + u".zst"_s;
}

void removeKept(const QString &folder, const QString &stem) {
    if (stem.isEmpty())
        return;
    for (const QString &extension : {u".zst"_s, u".sdt.zst"_s, u".raw.zst"_s, u".raw"_s})
        QFile::remove(folder + u'/' + stem + extension);
}

qint64 keptSize(const QString &folder, const QString &stem) {
    qint64 size = 0;
    for (const QString &extension : {u".zst"_s, u".sdt.zst"_s, u".raw.zst"_s, u".raw"_s}) {
        const QFileInfo kept(folder + u'/' + stem + extension);
        size += kept.exists() ? kept.size() : 0;
    }
    return size;
}

HistoryRecorder::HistoryRecorder(const QString &sdtPath, HistoryStep step)
    : folder(historyFolderOf(sdtPath)), step(std::move(step)) {}

Result HistoryRecorder::writeKeptSounds(FileOps &ops, const QByteArray &records,
                                        const FileHandle *raw,
                                        const std::vector<std::pair<qint64, qint64>> &rawExtents) {
    if (!QDir().mkpath(folder))
        return fileError();
    stem = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // One file, flushed once: the change waits for each flush.
    ZstdFileWriter kept(keptSoundsFile(folder, stem));
    if (Result r = kept.add(records.constData(), records.size()); !r)
        return r;
    if (!rawExtents.empty()) {
        if (Result r = addExtents(ops, *raw, rawExtents, kept); !r)
            return r;
    }
    if (Result r = kept.finish(); !r)
        return r;
    keptBytes = kept.size();
    return {};
}

Result HistoryRecorder::writeKeptPair(FileOps &ops, const QByteArray &sdtBytes,
                                      const FileHandle &raw, qint64 rawSize,
                                      const QString &linkable) {
    if (!QDir().mkpath(folder))
        return fileError();
    stem = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ZstdFileWriter sdtKept(folder + u'/' + stem + u".sdt.zst"_s);
    if (Result r = sdtKept.add(sdtBytes.constData(), sdtBytes.size()); !r)
        return r;
    if (Result r = sdtKept.finish(); !r)
        return r;
    // Another file system, or one without links, keeps a copy instead.
    std::error_code linkError;
    const QString linked = folder + u'/' + stem + u".raw"_s;
    if (!linkable.isEmpty()) {
        std::filesystem::create_hard_link(toFilesystemPath(linkable), toFilesystemPath(linked),
                                          linkError);
        if (!linkError) {
            keptBytes = sdtKept.size() + QFileInfo(linked).size();
            return {};
        }
    }
    ZstdFileWriter rawKept(folder + u'/' + stem + u".raw.zst"_s);
    if (Result r = addExtents(ops, raw, {{0, rawSize}}, rawKept); !r)
        return r;
    if (Result r = rawKept.finish(); !r)
        return r;
    keptBytes = sdtKept.size() + rawKept.size();
    return {};
}

Result HistoryRecorder::keepSounds(FileOps &ops, const FileHandle *raw, GameKind kind,
                                   const std::vector<SdtRecord> &old,
                                   const std::vector<int> &indexes,
                                   const std::vector<bool> &withData, const BankIdentity &before,
                                   const BankIdentity &after) {
    if (step.kind == HistoryEntry::Pending::None)
        return {};
    if (step.prepare) {
        auto written = step.prepare();
        if (!written)
            return written.result();
        prepared = std::move(*written);
        return begin(before, after);
    }
    QByteArray records;
    std::vector<std::pair<qint64, qint64>> extents;
    for (size_t i = 0; i < indexes.size(); ++i) {
        const SdtRecord &record = old[size_t(indexes[i])];
        records += record;
        if (withData[i])
            extents.emplace_back(readField(record, kind, RecordField::Offset),
                                 readField(record, kind, RecordField::Length));
    }
    if (Result r = writeKeptSounds(ops, records, raw, extents); !r) {
        removeKept(folder, stem);
        return r;
    }
    if (step.kind == HistoryEntry::Pending::Change) {
        HistoryEntry entry;
        entry.sounds = indexes;
        entry.withData = withData;
        log.entries.push_back(entry);
    }
    return begin(before, after);
}

Result HistoryRecorder::keepPair(FileOps &ops, const FileHandle &sdt, const FileHandle &raw,
                                 const QString &linkable, const BankIdentity &before,
                                 const BankIdentity &after) {
    if (step.kind == HistoryEntry::Pending::None)
        return {};
    QByteArray sdtBytes(before.sdtSize, Qt::Uninitialized);
    Result r = ops.readAt(sdt, 0, sdtBytes.data(), sdtBytes.size());
    if (r)
        r = writeKeptPair(ops, sdtBytes, raw, before.rawSize, linkable);
    if (!r) {
        removeKept(folder, stem);
        return r;
    }
    if (step.kind == HistoryEntry::Pending::Change) {
        HistoryEntry entry;
        entry.wholeBank = true;
        log.entries.push_back(entry);
    }
    return begin(before, after);
}

Result HistoryRecorder::begin(const BankIdentity &before, const BankIdentity &after) {
    // keep* put a new change's entry last; its elders come from the log.
    std::optional<HistoryEntry> fresh;
    if (step.kind == HistoryEntry::Pending::Change) {
        fresh = std::move(log.entries.back());
        log.entries.pop_back();
    }
    // A damaged log leads nowhere: the change goes on with a history of its own.
    auto written = readLog(folder);
    previous = written ? *written : HistoryLog{};
    log = previous;
    if (fresh) {
        fresh->id = stem;
        fresh->name = step.name;
        fresh->time = QDateTime::currentDateTimeUtc();
        fresh->pending = HistoryEntry::Pending::Change;
        fresh->before = before;
        fresh->after = after;
        fresh->kept = stem;
        fresh->bytesKept = keptBytes;
        log.entries.push_back(std::move(*fresh));
    } else {
        for (const auto &[id, kept] : targets()) {
            auto entry = std::find_if(log.entries.begin(), log.entries.end(),
                                      [&id = id](const HistoryEntry &e) { return e.id == id; });
            if (entry == log.entries.end()) {
                removeOwnKept();
                return fileError();
            }
            entry->pending = step.kind;
            entry->pendingKept = kept;
        }
    }
    if (Result r = writeLog(folder, log); !r) {
        removeOwnKept();
        return r;
    }
    begun = true;
    return {};
}

std::vector<std::pair<QString, QString>> HistoryRecorder::targets() const {
    if (prepared.empty())
        return {{step.entryId, stem}};
    return prepared;
}

void HistoryRecorder::removeOwnKept() {
    removeKept(folder, stem);
    for (const auto &[id, kept] : prepared)
        removeKept(folder, kept);
}

void HistoryRecorder::abandon() {
    if (!begun)
        return;
    removeOwnKept();
    (void)writeLog(folder, previous);
    begun = false;
}

void HistoryRecorder::settle() {
    if (!begun)
        return;
    begun = false;
    if (step.kind == HistoryEntry::Pending::Change) {
        // A new change drops the undone ones: they no longer lead anywhere.
        std::vector<HistoryEntry> kept;
        for (HistoryEntry &entry : log.entries) {
            if (entry.undone && entry.pending == HistoryEntry::Pending::None) {
                removeKept(folder, entry.kept);
                continue;
            }
            entry.pending = HistoryEntry::Pending::None;
            kept.push_back(std::move(entry));
        }
        log.entries = std::move(kept);
    } else {
        for (HistoryEntry &entry : log.entries) {
            if (entry.pending != step.kind)
                continue;
            removeKept(folder, entry.kept);
            entry.kept = entry.pendingKept;
            entry.pendingKept.clear();
            entry.bytesKept = keptSize(folder, entry.kept);
            entry.undone = step.kind == HistoryEntry::Pending::Undo;
            entry.pending = HistoryEntry::Pending::None;
        }
    }
    keepWithinLimit(folder, log);
    // The change is made; a log not written now is settled on the next read.
    (void)writeLog(folder, log, LogFlush::Later);
}

} // namespace sondrel
