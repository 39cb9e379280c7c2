#pragma once

#include "cli/command.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// The backup commands of a San Andreas audio folder, from its backup laid out as the folder.

// The backup folder --backup names, which fails when it holds no backup; else the registered
// one.
ResultOf<QString> saBackupFolderOf(const CommandRun &run);

// restore-all: every sound of a bank, or of every bank of a pak, in one change.
int runSaRestoreAll(CommandRun &run);
// diff: one line per sound of the folder, a pak or a bank that differs from the backup.
int runSaDiff(CommandRun &run);

} // namespace sondrel
