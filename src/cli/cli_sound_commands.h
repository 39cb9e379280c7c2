#pragma once

#include "cli/command.h"

namespace sondrel {

// export: one sound as a WAV file, whole or its loop section.
int runExport(CommandRun &run);
// play: one sound once, or its loop section until interrupted.
int runPlay(CommandRun &run);
// import: one sound replaced by a sound file, converted when asked to.
int runImport(CommandRun &run);
// clear: the sounds emptied, in the order given.
int runClear(CommandRun &run);

} // namespace sondrel
