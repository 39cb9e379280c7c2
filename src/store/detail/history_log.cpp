#include "store/detail/history_log.h"

#include "bank/game_rules.h"
#include "common/filesystem_path.h"
#include "common/messages.h"
#include "platform/file_stamp.h"
#include "store/detail/history_log_format.h"
#include "store/detail/identity_digest.h"
#include "store/detail/kept_image.h"
#include "store/detail/zstd_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// The kept files' extensions, the longer of two with the same ending first.
const QString KeptExtensions[] = {u".sdt.zst"_s, u".raw.zst"_s, u".zst"_s, u".raw"_s};

QString logFile(const QString &folder) {
    return folder + u"/log.dat"_s;
}

// The log as histories written before kept it.
QString olderLogFile(const QString &folder) {
    return folder + u"/log.json"_s;
}

// A missing or non-numeric size becomes -1, which no real file has, so such an identity cannot
// equal one taken from files.
BankIdentity identityFromJson(const QJsonObject &object) {
    return {qint64(object[u"sdtSize"_s].toDouble(-1)),
            QByteArray::fromHex(object[u"recordsHash"_s].toString().toLatin1()),
            qint64(object[u"rawSize"_s].toDouble(-1))};
}

bool readSounds(const QJsonValue &value, HistoryEntry &entry) {
    const auto add = [&entry](int index, bool data) {
        if (index < 0 || index >= MaxSounds)
            return false;
        entry.sounds.push_back(index);
        entry.withData.push_back(data);
        return true;
    };
    // The oldest histories hold an array of [index, data kept] pairs.
    if (value.isArray()) {
        const QJsonArray pairs = value.toArray();
        return std::all_of(pairs.begin(), pairs.end(), [&](const QJsonValue &sound) {
            const QJsonArray pair = sound.toArray();
            return add(pair.at(0).toInt(-1), pair.at(1).toBool());
        });
    }
    const QList<QByteArray> words = value.toString().toLatin1().split(' ');
    return std::all_of(words.begin(), words.end(), [&](QByteArray word) {
        if (word.isEmpty())
            return true;
        const bool data = word.endsWith('+');
        if (data)
            word.chop(1);
        bool ok = false;
        const int index = word.toInt(&ok);
        return ok && add(index, data);
    });
}

// An entry of a log as histories written before kept it.
std::optional<HistoryEntry> entryFromJson(const QJsonObject &object) {
    HistoryEntry entry;
    entry.id = object[u"id"_s].toString();
    entry.name = object[u"name"_s].toString();
    entry.time = QDateTime::fromString(object[u"time"_s].toString(), Qt::ISODate);
    entry.undone = object[u"undone"_s].toBool();
    const int pending = object[u"pending"_s].toInt();
    if (pending < 0 || pending > int(HistoryEntry::Pending::Redo))
        return std::nullopt;
    entry.pending = HistoryEntry::Pending(pending);
    entry.before = identityFromJson(object[u"before"_s].toObject());
    entry.after = identityFromJson(object[u"after"_s].toObject());
    entry.wholeBank = object[u"wholeBank"_s].toBool();
    entry.image = object[u"image"_s].toBool();
    if (!readSounds(object[u"sounds"_s], entry))
        return std::nullopt;
    entry.kept = object[u"kept"_s].toString();
    entry.pendingKept = object[u"pendingKept"_s].toString();
    entry.bytesKept = qint64(object[u"bytesKept"_s].toDouble());
    return wellFormed(entry) ? std::optional(entry) : std::nullopt;
}

// Replaced at once by a rename, but not flushed.
bool replaceUnflushed(const QString &path, const QByteArray &bytes, FileOps &ops) {
    QTemporaryFile file(QFileInfo(path).path() + u"/log-XXXXXX"_s);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    if (!ops.rename(file.fileName(), path))
        return false;
    file.setAutoRemove(false);
    return true;
}

} // namespace

void keepWithinLimit(HistoryLog &log, QStringList &obsolete) {
    qint64 total = 0;
    for (const HistoryEntry &entry : log.entries)
        total += entry.bytesKept;
    const qint64 limit = historyLimit();
    size_t dropped = 0;
    while (total > limit && dropped + 1 < log.entries.size()) {
        total -= log.entries[dropped].bytesKept;
        obsolete.append(log.entries[dropped].kept);
        ++dropped;
    }
    log.entries.erase(log.entries.begin(), log.entries.begin() + qsizetype(dropped));
    log.dropped += int(dropped);
}

qint64 historyLimitOf(const QString &text) {
    bool ok = false;
    const qint64 limit = text.trimmed().toLongLong(&ok);
    return ok && limit >= 0 ? limit : DefaultHistoryLimit;
}

qint64 historyLimit() {
    // Read again only when the settings' file changed (which file, its size and times): each
    // change reads the limit, and reading it cost as much as appending to the log.
    static const QString file = QSettings().fileName();
    static std::mutex mutex;
    static platform::FileStamp seen;
    static qint64 limit = 0;
    const platform::FileStamp now = platform::fileStamp(toFilesystemPath(file));
    const std::lock_guard locked(mutex);
    if (now.size < 0 || now != seen) {
        limit = historyLimitOf(QSettings().value(QString::fromLatin1(HistoryLimitKey)).toString());
        seen = now;
    }
    return limit;
}

QString historyFolderOf(const QString &sdtPath) {
    const QFileInfo info(sdtPath);
    // The canonical path resolves links, so a bank reached through a link shares the history of
    // the file itself. It is empty for a file that does not exist, hence the absolute path
    // instead.
    const QString canonical =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray key =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The first 32 hex digits are 128 bits of the hash, ample to tell paths apart. Histories
    // already on disk are found by this name, so another way of forming it would lose them.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/history/"_s +
           QString::fromLatin1(key.left(32));
}

BankIdentity identityOf(qint64 sdtSize, std::span<const QByteArrayView> records, qint64 rawSize,
                        IdentityHash hash) {
    return {sdtSize, identityDigest(records, hash), rawSize};
}

ResultOf<BankIdentity> identityOfFiles(const QString &sdtPath, const QString &rawPath,
                                       GameKind kind, IdentityHash hash) {
    QFile sdt(sdtPath);
    if (!sdt.open(QIODevice::ReadOnly))
        return fileError();
    // The whole records of the first MaxSounds: under a megabyte, read at once.
    const int recordSize = RecordSizeOf(kind);
    const qint64 most = qint64(MaxSounds) * recordSize;
    QByteArray records(std::clamp<qint64>(sdt.size(), 0, most), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < records.size()) {
        const qint64 got = sdt.read(records.data() + filled, records.size() - filled);
        if (got <= 0)
            break;
        filled += qsizetype(got);
    }
    records.truncate(filled / recordSize * recordSize);
    return identityOf(sdt.size(), records, QFileInfo(rawPath).size(), hash);
}

namespace {

ResultOf<HistoryLog> readOlderLog(QFile &file) {
    HistoryLog log;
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

} // namespace

namespace {

// The logs this process last read or wrote, each while its file stays as it was then (a change
// appends to it or writes it anew as another file): each change reads its bank's log, and
// decoding it grew with the history.
class LogCache {
public:
    std::optional<HistoryLog> find(const QString &folder, const platform::FileStamp &stamp) {
        const QMutexLocker locked(&mutex);
        const auto found = logs.find(folder);
        if (stamp.size < 0 || found == logs.end() || found->second.first != stamp)
            return std::nullopt;
        return found->second.second;
    }
    void keep(const QString &folder, const platform::FileStamp &stamp, const HistoryLog &log) {
        const QMutexLocker locked(&mutex);
        if (logs.size() >= 16)
            logs.clear();
        logs[folder] = {stamp, log};
    }

private:
    QMutex mutex;
    std::map<QString, std::pair<platform::FileStamp, HistoryLog>> logs;
};

LogCache &logCache() {
    static LogCache cache;
    return cache;
}

platform::FileStamp logStamp(const QString &folder) {
    return platform::fileStamp(toFilesystemPath(logFile(folder)));
}

} // namespace

ResultOf<HistoryLog> readLog(const QString &folder) {
    const platform::FileStamp stamp = logStamp(folder);
    if (std::optional<HistoryLog> cached = logCache().find(folder, stamp))
        return *std::move(cached);
    QFile file(logFile(folder));
    QFile older(olderLogFile(folder));
    QFile &found = file.exists() ? file : older;
    if (!found.exists())
        return HistoryLog{};
    // A log is small; a huge one is not ours.
    if (!found.open(QIODevice::ReadOnly) || found.size() > (qint64(64) << 20))
        return fileError();
    if (&found == &older)
        return readOlderLog(older);
    auto decoded = decodeLog(file.readAll());
    if (!decoded)
        return fileError();
    HistoryLog log{std::move(decoded->entries), decoded->dropped,
                   decoded->appendable ? qint64(decoded->wholeLength) : -1, decoded->updates};
    logCache().keep(folder, stamp, log);
    return log;
}

Result writeLog(const QString &folder, HistoryLog &log, FileOps &ops) {
    log.appendAt = -1;
    if (!QDir().mkpath(folder))
        return fileError();
    const QByteArray bytes = encodeLog(log.dropped, log.entries);
    if (!replaceUnflushed(logFile(folder), bytes, ops))
        return fileError();
    // A write past a file-size limit can go unreported until here.
    if (QFileInfo(logFile(folder)).size() != bytes.size())
        return fileError();
    // The new log is read first: an older one left by a power cut is never read again.
    if (QFile::exists(olderLogFile(folder)))
        QFile::remove(olderLogFile(folder));
    log.appendAt = bytes.size();
    log.updates = 0;
    logCache().keep(folder, logStamp(folder), log);
    return {};
}

Result updateLog(const QString &folder, const HistoryLog &before, HistoryLog &after, FileOps &ops) {
    // Reading a log replays its updates: a few dozen cost less than writing it whole.
    constexpr int MostUpdates = 32;
    if (before.appendAt < 0 || before.updates >= MostUpdates)
        return writeLog(folder, after, ops);
    QStringList removed;
    for (const HistoryEntry &old : before.entries) {
        if (std::none_of(after.entries.begin(), after.entries.end(),
                         [&](const HistoryEntry &e) { return e.id == old.id; }))
            removed.append(old.id);
    }
    std::vector<HistoryEntry> put;
    for (const HistoryEntry &entry : after.entries) {
        if (std::find(before.entries.begin(), before.entries.end(), entry) == before.entries.end())
            put.push_back(entry);
    }
    const QByteArray update = encodeLogUpdate(after.dropped, removed, put);
    // One step, as writing it anew is: the opening is no step of its own.
    FileHandle file;
    if (file.open(toFilesystemPath(logFile(folder)), FileOps::Access::ReadWrite) != 0)
        return writeLog(folder, after, ops);
    // A log written meanwhile (by a reader settling a killed program's step) is written anew.
    if (auto size = ops.size(file); !size || *size != before.appendAt)
        return writeLog(folder, after, ops);
    if (Result r = ops.writeAt(file, before.appendAt, update.constData(), update.size()); !r)
        return r;
    after.appendAt = before.appendAt + update.size();
    after.updates = before.updates + 1;
    logCache().keep(folder, logStamp(folder), after);
    return {};
}

QByteArray pendingHeader(const HistoryEntry &step) {
    return encodeEntry(step);
}

QByteArray pendingHeader(HistoryEntry::Pending kind, const QString &entryId, const QString &stem) {
    HistoryEntry step;
    step.id = entryId;
    step.time = QDateTime::currentDateTimeUtc();
    step.pending = kind;
    step.pendingKept = stem;
    return pendingHeader(step);
}

QStringList addPendingSteps(const QString &folder, HistoryLog &log) {
    QSet<QString> named;
    for (const HistoryEntry &entry : log.entries)
        named << entry.kept << entry.pendingKept;
    QSet<QString> stems;
    // Listed by the standard library, the entries' types coming with their names: each change
    // lists the folder, one file or two an entry.
    std::error_code error;
    for (std::filesystem::directory_iterator file(toFilesystemPath(folder), error), end;
         !error && file != end; file.increment(error)) {
        std::error_code unknown;
        if (!file->is_regular_file(unknown))
            continue;
        const QString name = fromFilesystemPath(file->path().filename());
        // Left half written by a killed program: nobody writes them while the caller holds the
        // lock.
        if (name.startsWith(u"log-"_s) || name.contains(u".zst."_s)) {
            QFile::remove(folder + u'/' + name);
            continue;
        }
        const auto extension = std::find_if(std::begin(KeptExtensions), std::end(KeptExtensions),
                                            [&name](const QString &e) { return name.endsWith(e); });
        if (extension != std::end(KeptExtensions))
            stems.insert(name.chopped(extension->size()));
    }
    // A change begins after the log it adds to was read: an older one is a dropped entry's.
    QDateTime newest;
    for (const HistoryEntry &entry : log.entries)
        newest = std::max(newest, entry.time);
    QStringList unsettled;
    std::vector<HistoryEntry> changes;
    for (const QString &stem : stems) {
        if (named.contains(stem))
            continue;
        // A change of sounds names itself in its one file; one of the whole bank in its index
        // file's, written after the data file's.
        const QString oneFile = keptSoundsFile(folder, stem);
        auto header =
            readZstdHeader(QFile::exists(oneFile) ? oneFile : folder + u'/' + stem + u".sdt.zst"_s);
        auto step = header ? decodeEntry(*header) : std::nullopt;
        const auto target =
            std::find_if(log.entries.begin(), log.entries.end(), [&](const HistoryEntry &e) {
                return step && step->pending != HistoryEntry::Pending::Change && e.id == step->id &&
                       e.pending == HistoryEntry::Pending::None;
            });
        if (step && step->pending == HistoryEntry::Pending::Change && step->id == stem &&
            (!newest.isValid() || step->time >= newest)) {
            step->kept = stem;
            step->bytesKept = keptSize(folder, stem);
            changes.push_back(std::move(*step));
        } else if (target != log.entries.end()) {
            target->pending = step->pending;
            target->pendingKept = stem;
        } else {
            unsettled.append(stem);
        }
    }
    std::sort(changes.begin(), changes.end(),
              [](const HistoryEntry &a, const HistoryEntry &b) { return a.time < b.time; });
    log.entries.insert(log.entries.end(), changes.begin(), changes.end());
    return unsettled;
}

QString keptSoundsFile(const QString &folder, const QString &stem) {
    return folder + u'/' + stem + u".zst"_s;
}

void removeKept(const QString &folder, const QString &stem, FileOps &ops) {
    if (stem.isEmpty())
        return;
    for (const QString &extension : KeptExtensions)
        (void)ops.remove(folder + u'/' + stem + extension);
}

void removeKept(const QString &folder, const QString &stem) {
    FileOps ops;
    removeKept(folder, stem, ops);
}

qint64 keptSize(const QString &folder, const QString &stem) {
    qint64 size = 0;
    for (const QString &extension : KeptExtensions) {
        const QFileInfo kept(folder + u'/' + stem + extension);
        size += kept.exists() ? kept.size() : 0;
    }
    return size;
}

Result addExtents(FileOps &ops, const FileHandle &raw,
                  const std::vector<std::pair<qint64, qint64>> &extents, ZstdFileWriter &out) {
    // Small pieces, used again: each first touch of a page costs more than a read.
    constexpr qint64 PieceSize = qint64(64) << 10;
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

ResultOf<qint64> keepWholeFile(FileOps &ops, const FileHandle &file, qint64 size,
                               const QString &linkable, const QString &stemPath) {
    // Another file system, or one without links, keeps a copy instead.
    std::error_code linkError;
    const QString linked = stemPath + u".raw"_s;
    if (!linkable.isEmpty()) {
        std::filesystem::create_hard_link(toFilesystemPath(linkable), toFilesystemPath(linked),
                                          linkError);
        if (!linkError)
            return QFileInfo(linked).size();
    }
    ZstdFileWriter packed(stemPath + u".raw.zst"_s);
    if (Result r = addExtents(ops, file, {{0, size}}, packed); !r)
        return r.failure();
    if (Result r = packed.finish(); !r)
        return r.failure();
    return packed.size();
}

HistoryRecorder::HistoryRecorder(const HistorySubject &subject, HistoryStep step)
    : folder(historyFolderOf(subject.keyPath)), identityNow(subject.identity),
      step(std::move(step)) {}

Result HistoryRecorder::writeKeptSounds(JournalWriter &journal, FileOps &ops,
                                        const QByteArray &records, const FileHandle *raw,
                                        const std::vector<std::pair<qint64, qint64>> &rawExtents) {
    // Inside the journal, flushed with it: the change waits for no flush of its own. The journal
    // is renamed to the kept file once the change is carried out; a power cut before the new name
    // lasts leaves the journal, which the next open carries out again and renames.
    ZstdFileWriter kept([&](const char *bytes, qint64 count) {
        keptBytes += count;
        return journal.keep(stem, bytes, count);
    });
    if (Result r = kept.addHeader(header); !r)
        return r;
    if (Result r = kept.add(records.constData(), records.size()); !r)
        return r;
    if (!rawExtents.empty()) {
        if (Result r = addExtents(ops, *raw, rawExtents, kept); !r)
            return r;
    }
    return kept.finish();
}

Result HistoryRecorder::writeKeptPair(FileOps &ops, const QByteArray &sdtBytes,
                                      const FileHandle &raw, qint64 rawSize,
                                      const QString &linkable) {
    // The data file first: the index file's, with the header, tells the step is whole.
    auto rawKept = keepWholeFile(ops, raw, rawSize, linkable, folder + u'/' + stem);
    if (!rawKept)
        return rawKept.result();
    ZstdFileWriter sdtKept(folder + u'/' + stem + u".sdt.zst"_s);
    if (Result r = sdtKept.addHeader(header); !r)
        return r;
    if (Result r = sdtKept.add(sdtBytes.constData(), sdtBytes.size()); !r)
        return r;
    if (Result r = sdtKept.finish(); !r)
        return r;
    keptBytes = sdtKept.size() + *rawKept;
    return {};
}

Result HistoryRecorder::keepSounds(JournalWriter &journal, FileOps &ops, const FileHandle *raw,
                                   GameKind kind, const std::vector<SdtRecord> &old,
                                   const std::vector<int> &indexes,
                                   const std::vector<bool> &withData, const BankIdentity &before,
                                   const BankIdentity &after) {
    if (step.kind == HistoryEntry::Pending::None)
        return {};
    HistoryEntry change;
    change.sounds = indexes;
    change.withData = withData;
    if (Result r = begin(before, after, change); !r)
        return r;
    if (step.prepare)
        return keepPrepared();
    QByteArray records;
    std::vector<std::pair<qint64, qint64>> extents;
    for (size_t i = 0; i < indexes.size(); ++i) {
        const SdtRecord &record = old[size_t(indexes[i])];
        records += record;
        if (withData[i])
            extents.emplace_back(readField(record, kind, RecordField::Offset),
                                 readField(record, kind, RecordField::Length));
    }
    if (Result r = writeKeptSounds(journal, ops, records, raw, extents); !r) {
        removeKept(folder, stem);
        return r;
    }
    begun = true;
    return {};
}

Result HistoryRecorder::keepPair(FileOps &ops, const FileHandle &sdt, const FileHandle &raw,
                                 const QString &linkable, const BankIdentity &before,
                                 const BankIdentity &after) {
    if (step.kind == HistoryEntry::Pending::None)
        return {};
    HistoryEntry change;
    change.wholeBank = true;
    if (Result r = begin(before, after, change); !r)
        return r;
    QByteArray sdtBytes(before.sdtSize, Qt::Uninitialized);
    Result r = ops.readAt(sdt, 0, sdtBytes.data(), sdtBytes.size());
    if (r)
        r = writeKeptPair(ops, sdtBytes, raw, before.rawSize, linkable);
    if (!r) {
        removeKept(folder, stem);
        return r;
    }
    begun = true;
    return {};
}

Result HistoryRecorder::keepImage(JournalWriter &journal, FileOps &ops, const QString &base,
                                  const std::vector<JournalFile> &files,
                                  const std::vector<JournalExtent> &extents,
                                  const std::vector<int> &sounds, const BankIdentity &before,
                                  const BankIdentity &after) {
    if (step.kind == HistoryEntry::Pending::None)
        return {};
    HistoryEntry change;
    change.image = true;
    change.sounds = sounds;
    change.withData.assign(sounds.size(), true);
    if (Result r = begin(before, after, change); !r)
        return r;
    if (step.prepare)
        return keepPrepared();
    auto kept = writeKeptImage(
        ops, [&](const char *bytes, qint64 count) { return journal.keep(stem, bytes, count); },
        folder + u'/' + stem, header, base, files, extents);
    if (!kept) {
        removeKept(folder, stem);
        return kept.result();
    }
    keptBytes = *kept;
    begun = true;
    return {};
}

Result HistoryRecorder::keepPrepared() {
    auto written = step.prepare();
    if (!written)
        return written.result();
    prepared = std::move(*written);
    if (!targetsFound()) {
        removeOwnKept();
        return fileError();
    }
    begun = true;
    return {};
}

Result HistoryRecorder::begin(const BankIdentity &before, const BankIdentity &after,
                              std::optional<HistoryEntry> change) {
    if (!QDir().mkpath(folder))
        return fileError();
    // A damaged log leads nowhere: the change goes on with a history of its own. What a killed
    // program left is settled apart from the change's own steps.
    FileOps plain;
    // The subject is as before says; a step an older history began is read with its hash.
    auto settled = settledLog(
        folder,
        [&](IdentityHash hash) -> ResultOf<BankIdentity> {
            return hash == before.hash() ? before : identityNow(hash);
        },
        plain);
    log = settled ? *settled : HistoryLog{};
    logAsRead = log;
    stem = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (step.kind != HistoryEntry::Pending::Change) {
        if (!step.prepare && !targetsFound())
            return fileError();
        header = pendingHeader(step.kind, step.entryId, stem);
        return {};
    }
    fresh = std::move(change);
    fresh->id = stem;
    fresh->name = step.name;
    fresh->time = QDateTime::currentDateTimeUtc();
    fresh->pending = HistoryEntry::Pending::Change;
    fresh->before = before;
    fresh->after = after;
    header = pendingHeader(*fresh);
    fresh->kept = stem;
    fresh->pending = HistoryEntry::Pending::None;
    return {};
}

bool HistoryRecorder::targetsFound() const {
    for (const auto &[id, kept] : targets()) {
        if (std::none_of(log.entries.begin(), log.entries.end(),
                         [&id = id](const HistoryEntry &e) { return e.id == id; }))
            return false;
    }
    return true;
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
    begun = false;
}

void HistoryRecorder::settle(FileOps &ops) {
    if (!begun)
        return;
    begun = false;
    QStringList obsolete;
    if (fresh) {
        // A new change drops the undone ones: they no longer lead anywhere.
        std::vector<HistoryEntry> kept;
        for (HistoryEntry &entry : log.entries) {
            if (entry.undone)
                obsolete.append(entry.kept);
            else
                kept.push_back(std::move(entry));
        }
        fresh->bytesKept = keptBytes;
        kept.push_back(std::move(*fresh));
        log.entries = std::move(kept);
    } else {
        for (const auto &[id, stemAfter] : targets()) {
            for (HistoryEntry &entry : log.entries) {
                if (entry.id != id)
                    continue;
                obsolete.append(entry.kept);
                entry.kept = stemAfter;
                entry.bytesKept = keptSize(folder, stemAfter);
                entry.undone = step.kind == HistoryEntry::Pending::Undo;
            }
        }
    }
    keepWithinLimit(log, obsolete);
    // The change is made. The files go before the log that stops naming them: a log not written
    // (or lost to a power cut) is settled on the next read from the step's kept files as it is
    // here, and names no file this removed that the settled log still needs.
    for (const QString &old : obsolete)
        removeKept(folder, old, ops);
    (void)updateLog(folder, logAsRead, log, ops);
}

} // namespace sondrel
