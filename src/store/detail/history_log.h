#pragma once

#include "bank/sdt_record.h"
#include "store/detail/bank_journal.h"
#include "store/file_ops.h"
#include "store/history.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sondrel {

class ZstdFileWriter;

// The folder of the history of the bank whose index file lies at sdtPath.
QString historyFolderOf(const QString &sdtPath);

// The identity of a bank whose index file holds the records: its whole records, one after another,
// in pieces.
BankIdentity identityOf(qint64 sdtSize, std::span<const QByteArrayView> records, qint64 rawSize,
                        IdentityHash hash = IdentityHash::Xxh3);
inline BankIdentity identityOf(qint64 sdtSize, QByteArrayView records, qint64 rawSize,
                               IdentityHash hash = IdentityHash::Xxh3) {
    return identityOf(sdtSize, std::span(&records, 1), rawSize, hash);
}
// The bank's identity as its files are now.
ResultOf<BankIdentity> identityOfFiles(const QString &sdtPath, const QString &rawPath,
                                       GameKind kind, IdentityHash hash = IdentityHash::Xxh3);

struct HistoryLog {
    std::vector<HistoryEntry> entries; // oldest first
    int dropped = 0;                   // the oldest entries the size limit took away
    // Where the log's file ends whole, for a change to append its update there; -1 when it is to
    // be written anew (none yet, an older form, a damaged end).
    qint64 appendAt = -1;
    int updates = 0; // appended since it was last written whole
};

// The log, with the steps a killed program began settled by the subject's identity when its
// lock is free; while another program holds it, without the steps it may be making.
ResultOf<HistoryLog> settledHistory(const HistorySubject &subject);
// The log with every step a killed program began settled by the bank's identity now, written
// back when that changed it; the caller holds the bank's lock.
using IdentityNow = std::function<ResultOf<BankIdentity>(IdentityHash)>;
ResultOf<HistoryLog> settledLog(const QString &folder, const IdentityNow &now, FileOps &ops);

// The log as written; empty when there is no history yet.
ResultOf<HistoryLog> readLog(const QString &folder);
// A step is recorded before its change is decided only in the kept files it writes, each of which
// names it in its header (see pendingHeader), most of them first in the change's journal; the
// log is written after the change and is not flushed: lost to a power cut, the step is settled
// again from its kept files.
Result writeLog(const QString &folder, HistoryLog &log, FileOps &ops);
// The log as read (before) made what it is now (after) by an update appended to its file, so a
// change costs the same however long the history; written anew every so often, or when it cannot
// be appended to.
Result updateLog(const QString &folder, const HistoryLog &before, HistoryLog &after, FileOps &ops);
// Adds to the log the steps begun and not settled: kept files that no entry names, whose header
// tells the change they record (its entry, pending) or the undo or redo that wrote them (the
// entry it applies, pending, with the files as its pending ones). Returns the stems of kept files
// left by a step that can no longer be settled, for the caller to remove.
QStringList addPendingSteps(const QString &folder, HistoryLog &log);
// Drops the oldest entries until the rest fit in the size limit, adding their kept files to
// obsolete; the newest stays.
void keepWithinLimit(HistoryLog &log, QStringList &obsolete);
// The header of a kept file written by a step: a new change's entry, or for an undo or redo the
// entry it applies and the stem it keeps after it.
QByteArray pendingHeader(const HistoryEntry &step);
QByteArray pendingHeader(HistoryEntry::Pending kind, const QString &entryId, const QString &stem);
void removeKept(const QString &folder, const QString &stem);
void removeKept(const QString &folder, const QString &stem, FileOps &ops);
// A change of sounds keeps their old records, then the kept data of each in turn, in one
// compressed file (STEM.zst). A whole bank keeps its index file compressed (STEM.sdt.zst) and its
// data file compressed (STEM.raw.zst) or by a second name of the old file itself (STEM.raw);
// histories written before the one file kept sounds that way too.
QString keptSoundsFile(const QString &folder, const QString &stem);
// The bytes the kept files of the stem take.
qint64 keptSize(const QString &folder, const QString &stem);
// The bytes of file's extents (position, length) added to out a piece at a time.
Result addExtents(FileOps &ops, const FileHandle &file,
                  const std::vector<std::pair<qint64, qint64>> &extents, ZstdFileWriter &out);
// Keeps size bytes of file whole, before the kept file whose header names the step: as
// stemPath.raw, a second name of linkable (the file itself, which a change renames a new one
// over) where the file system allows, else compressed as stemPath.raw.zst. Returns the bytes
// kept.
ResultOf<qint64> keepWholeFile(FileOps &ops, const FileHandle &file, qint64 size,
                               const QString &linkable, const QString &stemPath);

// What a change through the engine is to the history.
struct HistoryStep {
    HistoryEntry::Pending kind = HistoryEntry::Pending::Change;
    QString name;    // a new change's
    QString entryId; // the entry an undo or redo applies
    // An undo or redo applies only to the bank as its entry expects it.
    std::optional<BankIdentity> expected;
    // An undo of several entries in one change: called under the bank's lock, writes the files
    // each entry keeps from then on and gives each one's id with their stem. Unset: the one entry
    // keeps what the change replaces.
    std::function<ResultOf<std::vector<std::pair<QString, QString>>>()> prepare;
};

inline HistoryStep newChange(const QString &name) {
    HistoryStep step;
    step.name = name;
    return step;
}

// The entry an undo (or a redo) applies now, with the step that applies it; refused when there is
// nothing to undo (or redo).
ResultOf<std::pair<HistoryEntry, HistoryStep>> nextStep(const HistorySubject &subject, bool redo);

// Keeps, for one change, what it replaces, as a pending step of the bank's history in kept files
// on the disk before the change is decided (in its journal, or flushed on their own for a whole
// bank and an undo of several); settled when the change is carried out, abandoned when it fails.
// Used under the bank's lock.
class HistoryRecorder {
public:
    HistoryRecorder(const HistorySubject &subject, HistoryStep step);

    // The old records of the sounds and the old data of those whose data change, first in the
    // change's journal, which becomes their kept file once the change is made.
    Result keepSounds(JournalWriter &journal, FileOps &ops, const FileHandle *raw, GameKind kind,
                      const std::vector<SdtRecord> &old, const std::vector<int> &indexes,
                      const std::vector<bool> &withData, const BankIdentity &before,
                      const BankIdentity &after);
    // Both old files whole. A data file the change renames a new one over (linkable, its path)
    // is kept as it is, by a second name, where the file system allows: no byte is copied.
    Result keepPair(FileOps &ops, const FileHandle &sdt, const FileHandle &raw,
                    const QString &linkable, const BankIdentity &before, const BankIdentity &after);
    // What a journal's files and extents replace (store/detail/kept_image.h), for a change of
    // sounds of a San Andreas folder or of whole files; base is the folder the files are named
    // from.
    // First in the change's journal, as keepSounds keeps sounds.
    Result keepImage(JournalWriter &journal, FileOps &ops, const QString &base,
                     const std::vector<JournalFile> &files,
                     const std::vector<JournalExtent> &extents, const std::vector<int> &sounds,
                     const BankIdentity &before, const BankIdentity &after);
    void abandon();
    // Removes the files no entry needs any more, then writes the log: each a step of ops.
    void settle(FileOps &ops);

private:
    // The entries an undo or redo applies, each with the stem of the files it keeps after it.
    std::vector<std::pair<QString, QString>> targets() const;
    // Removes the files this step wrote.
    void removeOwnKept();
    // Settles the steps killed programs left, and makes the stem and header of this step's files.
    Result begin(const BankIdentity &before, const BankIdentity &after,
                 std::optional<HistoryEntry> change);
    // Whether every entry the step applies is in the log.
    bool targetsFound() const;
    // An undo of several entries: the files step.prepare writes.
    Result keepPrepared();
    Result writeKeptSounds(JournalWriter &journal, FileOps &ops, const QByteArray &records,
                           const FileHandle *raw,
                           const std::vector<std::pair<qint64, qint64>> &rawExtents);
    Result writeKeptPair(FileOps &ops, const QByteArray &sdtBytes, const FileHandle &raw,
                         qint64 rawSize, const QString &linkable);

    QString folder;
    IdentityNow identityNow;
    HistoryStep step;
    HistoryLog log;
    HistoryLog logAsRead;
    std::optional<HistoryEntry> fresh; // a new change's entry
    QString stem;
    QByteArray header;
    std::vector<std::pair<QString, QString>> prepared;
    qint64 keptBytes = 0;
    bool begun = false;
};

} // namespace sondrel
