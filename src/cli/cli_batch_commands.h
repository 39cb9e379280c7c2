#pragma once

#include "cli/command.h"

namespace sondrel {

// export-all: every sound as a WAV file, and sounds.csv listing them.
int runExportAll(CommandRun &run);
// import-all: what differs in a folder's sounds.csv put back in one rewrite.
int runImportAll(CommandRun &run);

} // namespace sondrel
