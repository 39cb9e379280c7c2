/*
 * Copies one or both files of a bank to another place, so that the target pair changes together.
 * The source is locked and recovered first, then the target as far as it exists. Each wanted file
 * is streamed into a staged file beside its target, and only when all are complete does one
 * journal rename them into place. Both locks last until the copy returns.
 */
#include "store/bank_pair_copy.h"

#include "store/detail/bank_journal.h"
#include "store/detail/bank_lock.h"
#include "store/detail/staged_change.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace sondrel {

namespace {

// Keeps a denied access apart from all other failures, since the caller gets only the outcome and
// no message.
CopyOutcome outcomeOf(const Failure &failure) {
    return failure.accessDenied() ? CopyOutcome::AccessDenied : CopyOutcome::Failed;
}

// Streams from into a new file staged beside to.
ResultOf<QString> stageCopy(FileOps &ops, const QString &from, const QString &to,
                            const CopyProgress &progress) {
    auto input = ops.open(from, FileOps::Access::Read);
    if (!input)
        return input.failure();
    const auto size = ops.size(*input);
    if (!size)
        return size.failure();
    auto staged = createStaged(ops, to);
    if (!staged) {
        // A missing folder is reported as denied access, whatever failure createStaged gave.
        if (!QFileInfo(QFileInfo(to).path()).isDir())
            return Failure{FailureKind::AccessDenied, {}};
        return staged.failure();
    }
    const qint64 total = *size;
    // Room for the whole file is claimed before the first byte is copied, so a full disk shows
    // early.
    Result result = ops.reserve(staged->second, total);
    if (progress)
        progress(to, 0, total);
    qint64 read = 0;
    // Reads on from where the last call ended and reports only successful reads: a file of 1000
    // bytes read in pieces of 600 and 400 reports 600, then 1000.
    const ExtentSource source = [&](char *bytes, qint64 count) {
        Result r = ops.readAt(*input, read, bytes, count);
        read += count;
        if (r && progress)
            progress(to, read, total);
        return r;
    };
    qint64 at = 0;
    if (result)
        result = writeWhole(ops, staged->second, at, total, source);
    // The source serves as the model file here, because the target may not exist yet.
    if (result)
        result = finishStaged(ops, staged->second, from);
    if (!result) {
        (void)ops.remove(staged->first);
        return result.failure();
    }
    return staged->first;
}

} // namespace

CopyOutcome copyBankPair(const PairCopy &copy, FileOps &ops, const CopyProgress &progress) {
    if (!copy.copySdt && !copy.copyRaw)
        return CopyOutcome::Copied;
    const BankPlace source = locateBank(copy.sdtFrom, copy.rawFrom);
    auto sourceLock = BankLock::acquire(source, BankLockWaitMs);
    if (!sourceLock)
        return CopyOutcome::Failed;
    // The source is only going to be read, so it is recovered for reading; the target below is
    // recovered for a change.
    if (Result r = recoverBank(ops, source, Recovery::BeforeReading); !r)
        return CopyOutcome::Failed;

    // An earlier copy that died is finished or undone first; a pair that is not there yet has
    // nobody else changing it.
    const BankPlace target = locateBank(copy.sdtTo, copy.rawTo);
    // Declared outside the block so that the lock, once taken, lasts through the renames.
    std::optional<BankLock> targetLock;
    if (QFileInfo::exists(target.sdtFile)) {
        auto locked = BankLock::acquire(target, BankLockWaitMs);
        if (!locked)
            return outcomeOf(locked.failure());
        targetLock.emplace(std::move(*locked));
    }
    // Goes by the folder and not the index file, so remains of an earlier copy are dealt with even
    // if no index file arrived.
    if (QFileInfo(target.folder).isDir()) {
        if (Result r = recoverBank(ops, target, Recovery::BeforeChange); !r)
            return outcomeOf(r.failure());
    }

    std::vector<JournalFile> files;
    // Sees files as it stands when called: if the data file cannot be staged, the finished copy of
    // the index file is removed too.
    const auto discard = [&](const Failure &failure) {
        for (const JournalFile &f : files)
            (void)ops.remove(f.staged);
        return outcomeOf(failure);
    };
    if (copy.copySdt) {
        auto staged = stageCopy(ops, source.sdtFile, target.sdtFile, progress);
        if (!staged)
            return discard(staged.failure());
        files.push_back({target.sdtFile, *staged, -1});
    }
    if (copy.copyRaw) {
        auto staged = stageCopy(ops, source.rawFile, target.rawFile, progress);
        if (!staged)
            return discard(staged.failure());
        files.push_back({target.rawFile, *staged, -1});
    }
    // No extents and no progress: the bytes are already in the staged files, and the journal only
    // has to rename them.
    const Result done =
        journalled(ops, target, files, 0, nullptr, [](JournalWriter &) { return Result(); });
    return done ? CopyOutcome::Copied : outcomeOf(done.failure());
}

} // namespace sondrel
