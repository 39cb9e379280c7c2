#pragma once

#include "cli/command.h"

namespace sondrel {

// info-audio: what the import's reader sees in a sound file, for scripts.
int runInfoAudio(CommandRun &run);

} // namespace sondrel
