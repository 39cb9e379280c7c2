#pragma once

#include "cli/command.h"

namespace sondrel {

// history: the bank's changes, newest first.
int runHistory(CommandRun &run);
// undo / redo: the newest change undone, or the undone one made again.
int runUndo(CommandRun &run);
int runRedo(CommandRun &run);

} // namespace sondrel
