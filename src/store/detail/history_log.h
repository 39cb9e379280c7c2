#pragma once

#include "bank/sdt_record.h"
#include "store/file_ops.h"
#include "store/history.h"

#include <QString>

#include <functional>
#include <vector>

namespace sondrel {

// The folder of the history of the bank whose index file lies at sdtPath.
QString historyFolderOf(const QString &sdtPath);

BankIdentity identityOf(qint64 sdtSize, const std::vector<SdtRecord> &records, qint64 rawSize);
// The bank's identity as its files are now.
ResultOf<BankIdentity> identityOfFiles(const QString &sdtPath, const QString &rawPath,
                                       GameKind kind);

struct HistoryLog {
    std::vector<HistoryEntry> entries; // oldest first
    int dropped = 0;                   // the oldest entries the size limit took away
};

// The bank's log, with the steps a killed program began settled by the bank's identity.
ResultOf<HistoryLog> settledHistory(const SoundBank &bank);

// The log as written; empty when there is no history yet.
ResultOf<HistoryLog> readLog(const QString &folder);
// A log that records a step before its change is decided is flushed; one written after the change
// need not be: lost to a power cut, the step it ends is settled from the one before.
enum class LogFlush { Now, Later };
Result writeLog(const QString &folder, const HistoryLog &log, LogFlush flush = LogFlush::Now);
void removeKept(const QString &folder, const QString &stem);
// A change of sounds keeps their old records, then the kept data of each in turn, in one
// compressed file (STEM.zst). A whole bank keeps its index file compressed (STEM.sdt.zst) and its
// data file compressed (STEM.raw.zst) or by a second name of the old file itself (STEM.raw);
// histories written before the one file kept sounds that way too.
QString keptSoundsFile(const QString &folder, const QString &stem);
// The bytes the kept files of the stem take.
qint64 keptSize(const QString &folder, const QString &stem);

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

// Keeps, for one change, what it replaces, as a pending step of the bank's history, written
// before the change is decided; settled when the change is carried out, abandoned when it fails.
class HistoryRecorder {
public:
    HistoryRecorder(const QString &sdtPath, HistoryStep step);

    // The old records of the sounds and the old data of those whose data change.
    Result keepSounds(FileOps &ops, const FileHandle *raw, GameKind kind,
                      const std::vector<SdtRecord> &old, const std::vector<int> &indexes,
                      const std::vector<bool> &withData, const BankIdentity &before,
                      const BankIdentity &after);
    // Both old files whole. A data file the change renames a new one over (linkable, its path)
    // is kept as it is, by a second name, where the file system allows: no byte is copied.
    Result keepPair(FileOps &ops, const FileHandle &sdt, const FileHandle &raw,
                    const QString &linkable, const BankIdentity &before, const BankIdentity &after);
    void abandon();
    void settle();

private:
    // The entries an undo or redo applies, each with the stem of the files it keeps after it.
    std::vector<std::pair<QString, QString>> targets() const;
    // Removes the files this step wrote.
    void removeOwnKept();
    Result begin(const BankIdentity &before, const BankIdentity &after);
    Result writeKeptSounds(FileOps &ops, const QByteArray &records, const FileHandle *raw,
                           const std::vector<std::pair<qint64, qint64>> &rawExtents);
    Result writeKeptPair(FileOps &ops, const QByteArray &sdtBytes, const FileHandle &raw,
                         qint64 rawSize, const QString &linkable);

    QString folder;
    HistoryStep step;
    HistoryLog log;
    HistoryLog previous;
    QString stem;
    std::vector<std::pair<QString, QString>> prepared;
    qint64 keptBytes = 0;
    bool begun = false;
};

} // namespace sondrel
