#pragma once

#include "cli/command.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// The backup in the folder --backup gives, which fails when it holds none; else the one in the
// game's registered backup folder, empty when there is none.
ResultOf<QString> backupBaseOf(const CommandRun &run);

// backup: the backup wizard's pages, for a game's audio folder or a folder of earlier backups.
int runBackup(CommandRun &run);
// restore: the sounds brought back from the bank's backup.
int runRestore(CommandRun &run);
// restore-all: the whole bank replaced by its backup.
int runRestoreAll(CommandRun &run);
// diff: the sounds that differ from the bank's backup, one line each.
int runDiff(CommandRun &run);
// remove-mod: the sounds of a mod folder that are still the mod's brought back from the backup.
int runRemoveMod(CommandRun &run);

} // namespace sondrel
