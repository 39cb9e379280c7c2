#include "store/history.h"

#include "bank/game_rules.h"
#include "common/messages.h"
#include "store/bank_open.h"
#include "store/detail/bank_lock.h"
#include "store/detail/bank_place.h"
#include "store/detail/history_log.h"
#include "store/detail/kept_files.h"
#include "store/detail/recorded_change.h"
#include "store/detail/zstd_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// Ends the steps a killed program began: the bank's identity tells whether each was carried out.
// The entries of one undo are undone together: it was made when the bank is as before the oldest.
// The kept files no entry needs any more are added to obsolete.
bool settlePending(const QString &folder, std::vector<HistoryEntry> &entries,
                   const std::function<bool(const BankIdentity &)> &isNow, QStringList &obsolete) {
    using enum HistoryEntry::Pending;
    std::optional<BankIdentity> undoneAt;
    std::optional<BankIdentity> redoneAt;
    for (const HistoryEntry &entry : entries) {
        if (entry.pending == Undo && !undoneAt)
            undoneAt = entry.before;
        if (entry.pending == Redo)
            redoneAt = entry.after;
    }
    // A new change carried out drops the undone ones, as it does when it settles itself.
    const bool changeMade = std::any_of(entries.begin(), entries.end(), [&](const auto &entry) {
        return entry.pending == Change && isNow(entry.after);
    });
    bool changed = false;
    std::vector<HistoryEntry> settled;
    for (HistoryEntry &entry : entries) {
        if (entry.pending == None) {
            if (changeMade && entry.undone) {
                obsolete.append(entry.kept);
                changed = true;
            } else {
                settled.push_back(std::move(entry));
            }
            continue;
        }
        changed = true;
        if (entry.pending == Change) {
            if (isNow(entry.after)) {
                entry.pending = None;
                settled.push_back(std::move(entry));
            } else {
                obsolete.append(entry.kept);
            }
            continue;
        }
        const bool done = isNow(entry.pending == Undo ? *undoneAt : *redoneAt);
        if (done) {
            obsolete.append(entry.kept);
            entry.kept = entry.pendingKept;
            entry.bytesKept = keptSize(folder, entry.kept);
            entry.undone = entry.pending == Undo;
        } else {
            obsolete.append(entry.pendingKept);
        }
        entry.pendingKept.clear();
        entry.pending = None;
        settled.push_back(std::move(entry));
    }
    entries = std::move(settled);
    return changed;
}

} // namespace

ResultOf<HistoryLog> settledLog(const QString &folder, const IdentityNow &now, FileOps &ops) {
    auto log = readLog(folder);
    if (!log)
        return log;
    QStringList obsolete = addPendingSteps(folder, *log);
    // The identity reads every record: only a step to settle needs it, taken with each hash its
    // identities were.
    std::array<std::optional<BankIdentity>, 2> nowIn;
    for (const HistoryEntry &entry : log->entries) {
        if (entry.pending == HistoryEntry::Pending::None)
            continue;
        for (const BankIdentity *identity : {&entry.before, &entry.after}) {
            std::optional<BankIdentity> &taken = nowIn[int(identity->hash())];
            if (taken)
                continue;
            auto identityNow = now(identity->hash());
            if (!identityNow)
                return identityNow.failure();
            taken = std::move(*identityNow);
        }
    }
    bool settled = false;
    if (nowIn[0] || nowIn[1])
        settled = settlePending(
            folder, log->entries,
            [&nowIn](const BankIdentity &stored) { return nowIn[int(stored.hash())] == stored; },
            obsolete);
    // A change settled here drops what its own settling would have.
    if (settled)
        keepWithinLimit(*log, obsolete);
    for (const QString &stem : obsolete)
        removeKept(folder, stem, ops);
    if (settled) {
        if (Result r = writeLog(folder, *log, ops); !r)
            return r.failure();
    }
    return log;
}

HistorySubject historySubjectOf(const SoundBank &bank) {
    return {bank.sdtPath, u"bank"_s,
            [sdtPath = bank.sdtPath, rawPath = bank.rawPath, kind = bank.kind](IdentityHash hash) {
                return identityOfFiles(sdtPath, rawPath, kind, hash);
            }};
}

ResultOf<HistoryLog> settledHistory(const HistorySubject &subject) {
    const QString folder = historyFolderOf(subject.keyPath);
    // A subject never changed has no steps to settle: its identity, a hash of its whole index,
    // need not be read each time the window asks what Undo would do.
    if (!QFileInfo::exists(folder))
        return HistoryLog{};
    // A program changing the subject now may be writing a step's files; its lock is its index
    // file's.
    BankPlace locked;
    locked.sdtFile = followLinks(subject.keyPath);
    auto lock = BankLock::acquire(locked, 0);
    if (!lock)
        return readLog(folder);
    FileOps ops;
    return settledLog(folder, subject.identity, ops);
}

ResultOf<std::pair<HistoryEntry, HistoryStep>> nextStep(const HistorySubject &subject, bool redo) {
    auto log = settledHistory(subject);
    if (!log)
        return log.failure();
    const auto entry = redo ? redoableChange(log->entries) : undoableChange(log->entries);
    if (!entry)
        return refusal(redo ? u"There is nothing to redo."_s : u"There is nothing to undo."_s);
    HistoryStep step{redo ? HistoryEntry::Pending::Redo : HistoryEntry::Pending::Undo,
                     {},
                     entry->id,
                     redo ? entry->before : entry->after,
                     {}};
    return std::pair(*entry, std::move(step));
}

namespace {

ResultOf<ChangeOutcome> apply(SoundBank &bank, FileOps &ops, Progress *progress, bool redo) {
    // The engine finishes a change left unfinished; the identity must be read after it.
    if (Result r = finishUnfinishedChange(bank.sdtPath, bank.rawPath); !r)
        return r.failure();
    auto next = nextStep(historySubjectOf(bank), redo);
    if (!next)
        return next.failure();
    const auto &[entry, step] = *next;
    const QString folder = historyFolderOf(bank.sdtPath);
    auto kept = unpackKept(folder, entry, bank.kind);
    if (!kept)
        return kept.failure();
    if (entry.wholeBank) {
        if (Result r = replaceRecordedBankFiles(bank, *kept->sdt, *kept->raw, ops, progress, step);
            !r)
            return r.failure();
        // The entry now keeps the other state; a system that cannot remove a file still open
        // left the one just read.
        kept->raw.reset();
        removeKept(folder, entry.kept);
        auto reread = readBank(bank.sdtPath, {});
        if (!reread)
            return reread.failure();
        ChangeOutcome outcome;
        bank.records = reread->records;
        for (int i = 0; i < bank.count(); ++i)
            outcome.changed.push_back(i);
        return outcome;
    }
    std::vector<SoundChange> changes;
    for (size_t i = 0; i < entry.sounds.size(); ++i) {
        const SdtRecord &record = kept->records[i];
        std::optional<SampleData> data;
        if (kept->dataAt[i] >= 0)
            data = SampleData{kept->raw.get(), kept->dataAt[i],
                              readField(record, bank.kind, RecordField::Length)};
        changes.push_back(changeBack(bank.kind, entry.sounds[i], record, data));
    }
    return writeRecordedChange(bank, changes, ops, WriteMethod::Cheapest, progress, step);
}

} // namespace

ResultOf<std::vector<HistoryEntry>> readHistory(const HistorySubject &subject) {
    auto log = settledHistory(subject);
    if (!log)
        return log.failure();
    return std::move(log->entries);
}

ResultOf<int> droppedChanges(const HistorySubject &subject) {
    auto log = readLog(historyFolderOf(subject.keyPath));
    if (!log)
        return log.failure();
    return log->dropped;
}

// With A, B and C in order and B and C undone, undo takes A and redo takes B. Both searches return
// a copy.
std::optional<HistoryEntry> undoableChange(const std::vector<HistoryEntry> &entries) {
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [](const HistoryEntry &entry) { return !entry.undone; });
    return found == entries.rend() ? std::nullopt : std::optional(*found);
}

std::optional<HistoryEntry> redoableChange(const std::vector<HistoryEntry> &entries) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [](const HistoryEntry &entry) { return entry.undone; });
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

QString changedOutsideMessage(const QString &noun) {
    return u"The "_s + noun + u" was changed outside Sondrel after this change."_s;
}

QString undoRefusal(const HistorySubject &subject, const std::optional<HistoryEntry> &entry,
                    bool redo) {
    if (!entry)
        return redo ? u"There is nothing to redo."_s : u"There is nothing to undo."_s;
    const BankIdentity &expected = redo ? entry->before : entry->after;
    auto now = subject.identity(expected.hash());
    if (!now)
        return now.failure().message;
    return *now == expected ? QString() : changedOutsideMessage(subject.noun);
}

ResultOf<ChangeOutcome> undoChange(SoundBank &bank, FileOps &ops, Progress *progress) {
    return apply(bank, ops, progress, false);
}

ResultOf<ChangeOutcome> redoChange(SoundBank &bank, FileOps &ops, Progress *progress) {
    return apply(bank, ops, progress, true);
}

Result clearHistory(const HistorySubject &subject) {
    QDir folder(historyFolderOf(subject.keyPath));
    return !folder.exists() || folder.removeRecursively() ? Result() : Result(fileError());
}

} // namespace sondrel
