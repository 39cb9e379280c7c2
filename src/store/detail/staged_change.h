#pragma once

#include "common/progress.h"
#include "common/result.h"
#include "store/detail/bank_journal.h"
#include "store/detail/bank_lock.h"
#include "store/file_ops.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace sondrel {

// The steps every change of bank files shares: new versions staged beside their targets, and a
// journal written, sealed and carried out.

// The bank's lock, taken, and the bank recovered from any change left unfinished.
ResultOf<BankLock> lockAndRecover(FileOps &ops, const BankPlace &place);

// A new file beside target, for the rename that replaces it.
ResultOf<std::pair<QString, FileHandle>> createStaged(FileOps &ops, const QString &target);

// Writes length bytes from source into file from at on, moving at along.
Result writeWhole(FileOps &ops, const FileHandle &file, qint64 &at, qint64 length,
                  const ExtentSource &source);

// Gives a staged file the target's owner and mode, flushes it and closes it.
Result finishStaged(FileOps &ops, FileHandle &file, const QString &target);

// Called once the journal's file is made, before its extents: the history keeps there, first in
// the journal (JournalWriter::keep), what the change replaces. A failure refuses the change.
using KeepFirst = std::function<Result(JournalWriter &)>;

// Called once the journal is sealed, before it is carried out: writes the bytes the journal
// awaits (JournalWriter::addAwaited) into their files and flushes them. A failure cuts the files
// back and refuses the change.
using WriteAwaited = std::function<Result()>;

// Writes, seals and carries out a journal; what fails before it is carried out, a cancel
// included, leaves nothing behind, staged files included. Staged files are durable, folder
// entries included, before the seal.
Result journalled(FileOps &ops, const BankPlace &place, const std::vector<JournalFile> &files,
                  int extentCount, Progress *progress,
                  const std::function<Result(JournalWriter &)> &writeExtents,
                  const KeepFirst &keepFirst = {}, const WriteAwaited &writeAwaited = {});

} // namespace sondrel
