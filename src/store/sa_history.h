#pragma once

// The history of a San Andreas folder, kept as a bank's is (store/history.h) and keyed by its
// BankLkup.dat: every change of its banks' sounds and every compaction keeps, in the same step,
// what its journal replaces. An undo or redo is itself one change through the engine.

#include "bank/san_andreas/sa_folder.h"
#include "common/progress.h"
#include "common/result.h"
#include "store/file_ops.h"
#include "store/history.h"

namespace sondrel {

HistorySubject saHistorySubject(const SaFolder &folder);

// Undoes the newest change (or redoes the oldest undone one) and reads the folder again; refused,
// with changedOutsideMessage("folder"), when the folder no longer is as the change left it.
Result undoSaChange(SaFolder &folder, FileOps &ops, Progress *progress = nullptr);
Result redoSaChange(SaFolder &folder, FileOps &ops, Progress *progress = nullptr);

// Undoes the change with entryId and every later one not undone, in one change, so the folder is
// as it was before that change; refused as undoSaChange is. A compaction is undone only on its
// own.
Result undoSaBackTo(SaFolder &folder, FileOps &ops, const QString &entryId,
                    Progress *progress = nullptr);

} // namespace sondrel
