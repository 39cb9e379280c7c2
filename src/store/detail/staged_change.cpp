/*
 * Carries a change of bank files from staging to completion. Under the lock from lockAndRecover, a
 * new version is made with createStaged, filled with writeWhole and closed by finishStaged;
 * journalled then records the change, seals it and carries it out. Up to the seal a failure or a
 * cancel discards the journal and the staged files; once carrying out has touched the bank, the
 * change only goes forward.
 */
#include "store/detail/staged_change.h"

#include "common/messages.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace sondrel {

namespace {

constexpr qint64 PieceSize = 1 << 20;

// Carries out a sealed journal. A failure that touched nothing undoes the change; one that did is
// tried once more, and otherwise left to the next open, which rolls it forward.
Result carryOut(FileOps &ops, const BankPlace &place, const std::vector<JournalFile> &files) {
    JournalOutcome outcome = finishJournal(ops, place, place.journalFile, Seal::Known);
    if (outcome.result)
        return {};
    // The discard's own result is dropped so that the caller gets the failure that stopped the
    // change.
    if (!outcome.bankTouched) {
        (void)discardJournal(ops, place.journalFile, files);
        return outcome.result;
    }
    return finishJournal(ops, place, place.journalFile).result;
}

// The last moment a change may be cancelled: after it, it is decided.
Result decide(Progress *progress) {
    if (!progress)
        return {};
    if (progress->cancelled())
        return Result::fail(FailureKind::Cancelled);
    // Cancelling is switched off before the seal, because a sealed journal is one that a later
    // open may carry out.
    progress->setCancellable(false);
    return {};
}

} // namespace

ResultOf<BankLock> lockAndRecover(FileOps &ops, const BankPlace &place) {
    auto lock = BankLock::acquire(place, BankLockWaitMs);
    if (!lock)
        return lock.failure();
    if (Result r = recoverBank(ops, place, Recovery::BeforeChange); !r)
        return r.failure();
    return lock;
}

ResultOf<std::pair<QString, FileHandle>> createStaged(FileOps &ops, const QString &target) {
    for (int attempt = 0;; ++attempt) {
        const QString path =
            stagedPrefixFor(target) + QString::number(QRandomGenerator::global()->generate64(), 36);
        auto file = ops.open(path, FileOps::Access::CreateNew);
        if (file)
            return std::pair(path, std::move(*file));
        // Only a name already taken is worth another random one: when nothing exists at path, the
        // open failed for another reason and is reported at once. Attempts 0 to 3 make four tries
        // at most.
        if (attempt == 3 || QFileInfo::exists(path) == false)
            return file.failure();
    }
}

Result writeWhole(FileOps &ops, const FileHandle &file, qint64 &at, qint64 length,
                  const ExtentSource &source) {
    // The buffer is no larger than the data, and a length of 0 writes nothing. With 2.5 MiB the
    // loop writes pieces of 1, 1 and 0.5 MiB.
    std::vector<char> piece(std::min(PieceSize, length));
    for (qint64 done = 0; done < length;) {
        const qint64 count = std::min(PieceSize, length - done);
        if (Result r = source(piece.data(), count); !r)
            return r;
        if (Result r = ops.writeAt(file, at, piece.data(), count); !r)
            return r;
        // Moves on only after a successful write, so after a failure at still points to the start
        // of the piece that failed.
        at += count;
        done += count;
    }
    return {};
}

Result finishStaged(FileOps &ops, FileHandle &file, const QString &target) {
    // Owner and mode are set before the flush, so that no change to the file follows it.
    if (Result r = ops.copyOwnership(file, target); !r)
        return r;
    if (Result r = ops.sync(file); !r)
        return r;
    return ops.close(file);
}

Result journalled(FileOps &ops, const BankPlace &place, const std::vector<JournalFile> &files,
                  int extentCount, Progress *progress,
                  const std::function<Result(JournalWriter &)> &writeExtents,
                  const KeepFirst &keepFirst, const WriteAwaited &writeAwaited) {
    JournalWriter journal(ops, place.journalFile, place.folder);
    Result written = keepFirst ? journal.open() : Result();
    if (written && keepFirst)
        written = keepFirst(journal);
    if (written)
        written = journal.begin(files, extentCount);
    if (written)
        written = writeExtents(journal);
    if (written)
        written = decide(progress);
    // The seal flushes the journal's folder; a staged file elsewhere (beside a link's target)
    // must be on the disk before the change is decided.
    for (const JournalFile &f : files) {
        // The journal's own folder is left out here because the seal flushes it.
        const QString folder = QFileInfo(f.staged).path();
        if (written && !f.staged.isEmpty() && folder != QFileInfo(place.journalFile).path())
            written = ops.syncFolder(folder);
    }
    if (written)
        written = journal.seal();
    if (written && writeAwaited)
        written = writeAwaited();
    // Also reached after the seal when writeAwaited fails; the sealed journal has to go then, or
    // the next open would carry out a refused change.
    if (!written) {
        (void)discardJournal(ops, place.journalFile, files);
        return written;
    }
    return carryOut(ops, place, files);
}

} // namespace sondrel
