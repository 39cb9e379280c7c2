#include "store/sa_history.h"

#include "common/messages.h"
#include "store/detail/bank_journal.h"
#include "store/detail/history_log.h"
#include "store/detail/kept_image.h"
#include "store/detail/sa_identity.h"
#include "store/detail/sa_place.h"
#include "store/detail/staged_change.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QStringList pakPathsOf(const SaFolder &folder) {
    QStringList paks;
    for (const SaPak &pak : folder.paks)
        paks.append(pak.path);
    return paks;
}

// Brings back what the entry keeps, as step, and reads the folder again.
Result writeBack(SaFolder &folder, FileOps &ops, Progress *progress, const HistoryEntry &entry,
                 const HistoryStep &step, const BankIdentity &after) {
    const BankPlace place = locateSaFiles(folder.lookupPath, saDataFiles(folder));
    const HistorySubject subject = saHistorySubject(folder);
    if (!entry.image)
        return Result(Failure{FailureKind::Failed, fileErrorMessage()});
    auto kept = unpackImage(historyFolderOf(place.sdtFile), entry.kept);
    if (!kept)
        return kept.result();
    Result written;
    {
        auto lock = lockAndRecover(ops, place);
        if (!lock)
            return lock.result();
        auto now = subject.identity();
        if (!now)
            return now.result();
        if (*now != *step.expected)
            return refusal(changedOutsideMessage(subject.noun));
        HistoryRecorder history(place.sdtFile, step);
        written = writeImageBack(
            ops, place, place.folder, *kept, progress,
            [&](const std::vector<JournalFile> &files, const std::vector<JournalExtent> &extents) {
                return history.keepImage(ops, place.folder, files, extents, entry.sounds, *now,
                                         after);
            });
        // The entry's files are removed as it settles; a system that cannot remove a file still
        // open would keep them.
        kept->bytes.reset();
        kept->whole.reset();
        if (written)
            history.settle(ops);
        else
            history.abandon();
    }
    if (!written)
        return written;
    auto reread = readSaFolder(folder.audioPath);
    if (!reread)
        return reread.result();
    // Banks stay where they are in memory when they can, for whoever points at one.
    if (reread->banks.size() == folder.banks.size())
        std::move(reread->banks.begin(), reread->banks.end(), folder.banks.begin());
    else
        folder.banks = std::move(reread->banks);
    folder.paks = std::move(reread->paks);
    folder.bankSlots = std::move(reread->bankSlots);
    return {};
}

Result apply(SaFolder &folder, FileOps &ops, Progress *progress, bool redo) {
    // The engine finishes a change left unfinished; the identity must be read after it.
    if (Result r = prepareBankForReading(locateSaFiles(folder.lookupPath, saDataFiles(folder))); !r)
        return r;
    auto log = settledHistory(saHistorySubject(folder));
    if (!log)
        return log.result();
    const auto entry = redo ? redoableChange(log->entries) : undoableChange(log->entries);
    if (!entry)
        return refusal(redo ? u"There is nothing to redo."_s : u"There is nothing to undo."_s);
    const HistoryStep step{redo ? HistoryEntry::Pending::Redo : HistoryEntry::Pending::Undo,
                           {},
                           entry->id,
                           redo ? entry->before : entry->after,
                           {}};
    return writeBack(folder, ops, progress, *entry, step, redo ? entry->after : entry->before);
}

} // namespace

HistorySubject saHistorySubject(const SaFolder &folder) {
    return {folder.lookupPath, u"folder"_s,
            [lookup = folder.lookupPath, paks = pakPathsOf(folder)]() -> ResultOf<BankIdentity> {
                return identityOf(saFolderStateOf(lookup, paks));
            }};
}

Result undoSaChange(SaFolder &folder, FileOps &ops, Progress *progress) {
    return apply(folder, ops, progress, false);
}

Result redoSaChange(SaFolder &folder, FileOps &ops, Progress *progress) {
    return apply(folder, ops, progress, true);
}

} // namespace sondrel
