#pragma once

#include "cli/command.h"

namespace sondrel {

// The property dialogs' changes from the command line, checked as the dialog's OK checks them.
// pitch: set the sample rates, or scale them (and a GTA2 sound's variation range with them).
int runPitch(CommandRun &run);
// variation: set or scale the pitch variation ranges.
int runVariation(CommandRun &run);
// loop: set the loop points.
int runLoop(CommandRun &run);

} // namespace sondrel
