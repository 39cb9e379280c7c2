/*
 * Copies a bank's files, or a San Andreas folder's, by staging a full copy beside each target and
 * handing the staged list to one journal that renames them into place. Both public functions only
 * resolve their paths to a source and a target place and pair up the files; the shared locked
 * routine does the rest. Its order matters: lock and recover the source, then the target, then
 * stage, then journal. Until the journal runs, a failure costs only staged files.
 */
#include "store/bank_pair_copy.h"

#include "store/detail/bank_journal.h"
#include "store/detail/bank_lock.h"
#include "store/detail/sa_known_state.h"
#include "store/detail/sa_place.h"
#include "store/detail/staged_change.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace sondrel {

namespace {

CopyOutcome outcomeOf(const Failure &failure) {
    return failure.accessDenied() ? CopyOutcome::AccessDenied : CopyOutcome::Failed;
}

// Streams from into a new file staged beside to.
ResultOf<QString> stageCopy(FileOps &ops, const QString &from, const QString &to,
                            const CopyProgress &progress) {
    // The file is read through this handle in one forward pass, its size taken once up front.
    auto input = ops.open(from, FileOps::Access::Read);
    if (!input)
        return input.failure();
    const auto size = ops.size(*input);
    if (!size)
        return size.failure();
    auto staged = createStaged(ops, to);
    if (!staged) {
        // A missing target folder is reported as access denied, whatever error creating the staged
        // file gave.
        if (!QFileInfo(QFileInfo(to).path()).isDir())
            return Failure{FailureKind::AccessDenied, {}};
        return staged.failure();
    }
    const qint64 total = *size;
    // A failure here is kept in result rather than returned, so that it reaches the removal of the
    // staged file below.
    Result result = ops.reserve(staged->second, total);
    if (progress)
        progress(to, 0, total);
    qint64 read = 0;
    const ExtentSource source = [&](char *bytes, qint64 count) {
        Result r = ops.readAt(*input, read, bytes, count);
        // The offset moves on with each call, so the source must be asked for its pieces in order,
        // with no repeats.
        read += count;
        if (r && progress)
            progress(to, read, total);
        return r;
    };
    qint64 at = 0;
    if (result)
        result = writeWhole(ops, staged->second, at, total, source);
    if (result)
        result = finishStaged(ops, staged->second, from);
    if (!result) {
        (void)ops.remove(staged->first);
        return result.failure();
    }
    return staged->first;
}

// Copies each file of from into its place of to (the files of the target place), under both
// places' locks after finishing any change left unfinished in either.
CopyOutcome copyLocked(const BankPlace &source, const BankPlace &target,
                       const std::vector<std::pair<QString, QString>> &copies, FileOps &ops,
                       const CopyProgress &progress) {
    auto sourceLock = BankLock::acquire(source, BankLockWaitMs);
    if (!sourceLock)
        return CopyOutcome::Failed;
    // A finished journal that cannot be removed is tolerated in the source, which is only read;
    // the target's stricter recovery refuses it.
    if (Result r = recoverBank(ops, source, Recovery::BeforeReading); !r)
        return CopyOutcome::Failed;

    // An earlier copy that died is finished or undone first; a target that is not there yet has
    // nobody else changing it.
    std::optional<BankLock> targetLock;
    if (QFileInfo::exists(target.sdtFile)) {
        auto locked = BankLock::acquire(target, BankLockWaitMs);
        if (!locked)
            return outcomeOf(locked.failure());
        // Moved out of the block so that the lock lasts until the journal is done.
        targetLock.emplace(std::move(*locked));
    }
    if (QFileInfo(target.folder).isDir()) {
        if (Result r = recoverBank(ops, target, Recovery::BeforeChange); !r)
            return outcomeOf(r.failure());
    }

    std::vector<JournalFile> files;
    const auto discard = [&](const Failure &failure) {
        // The copy that failed has removed its own staged file; these are the ones completed
        // before it. If the second of two fails, the first is removed here.
        for (const JournalFile &f : files)
            (void)ops.remove(f.staged);
        return outcomeOf(failure);
    };
    for (const auto &[from, to] : copies) {
        auto staged = stageCopy(ops, from, to, progress);
        if (!staged)
            return discard(staged.failure());
        files.push_back({to, *staged, -1});
    }
    // The callback adds no extents, as the change consists of renames alone. On failure the staged
    // files are not discarded here, since a sealed journal left behind still needs them.
    const Result done =
        journalled(ops, target, files, 0, nullptr, [](JournalWriter &) { return Result(); });
    return done ? CopyOutcome::Copied : outcomeOf(done.failure());
}

} // namespace

CopyOutcome copyBankPair(const PairCopy &copy, FileOps &ops, const CopyProgress &progress) {
    if (!copy.copySdt && !copy.copyRaw)
        return CopyOutcome::Copied;
    const BankPlace source = locateBank(copy.sdtFrom, copy.rawFrom);
    const BankPlace target = locateBank(copy.sdtTo, copy.rawTo);
    std::vector<std::pair<QString, QString>> copies;
    if (copy.copySdt)
        copies.emplace_back(source.sdtFile, target.sdtFile);
    if (copy.copyRaw)
        copies.emplace_back(source.rawFile, target.rawFile);
    return copyLocked(source, target, copies, ops, progress);
}

CopyOutcome copySaFolderFiles(const SaFolderCopy &copy, FileOps &ops,
                              const CopyProgress &progress) {
    const BankPlace source = locateSaFiles(copy.lookupFrom, copy.filesFrom);
    const BankPlace target = locateSaFiles(copy.lookupTo, copy.filesTo);
    // The copy does not keep the state it leaves the folder in for its next change.
    forgetSaFolderState();
    std::vector<std::pair<QString, QString>> copies{{source.sdtFile, target.sdtFile}};
    // Links are followed so that the rename replaces the real file and not the link to it.
    for (qsizetype i = 0; i < copy.filesFrom.size() && i < copy.filesTo.size(); ++i)
        copies.emplace_back(followLinks(copy.filesFrom[i]), followLinks(copy.filesTo[i]));
    return copyLocked(source, target, copies, ops, progress);
}

} // namespace sondrel
