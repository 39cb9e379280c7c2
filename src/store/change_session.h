#pragma once

#include "common/progress.h"
#include "store/file_ops.h"

#include <QString>

namespace sondrel {

// What the bank-changing commands remember while one bank is open.
struct ChangeSession {
    // The backup pair's path less its extension, or the backup folder of an open San Andreas
    // folder; empty when there is none.
    QString BankBackupBase;
    // The no-backup warning was answered for this bank.
    bool BackupWarningGiven = false;
    // A change was refused or failed: a command changing several sounds stops.
    bool ReplaceAborted = false;
    // Where a change reports how far it has come and learns whether to stop: set for the
    // duration of long work, none when nobody watches.
    Progress *progress = nullptr;
    // The file steps a change runs: the tests' seam to fail one or die there; none for the
    // plain ones.
    FileOps *fileOps = nullptr;
};

} // namespace sondrel
