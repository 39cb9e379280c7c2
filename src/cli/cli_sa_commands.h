#pragma once

#include "cli/command.h"

namespace sondrel {

// The same commands for a San Andreas audio folder.

// list: one line per sound of the folder, a pak or a bank: pak, bank, sound, then its cells.
int runSaList(CommandRun &run);
// check: every limit of the game each bank passes and what is strange, a line each.
int runSaCheck(CommandRun &run);
// export: one sound of a bank as a WAV file, whole or its loop section.
int runSaExport(CommandRun &run);
// import: one sound replaced by a 16-bit mono WAV file.
int runSaImport(CommandRun &run);
// export-all: every sound of a bank, or of every bank of a pak, with the manifests.
int runSaExportAll(CommandRun &run);

} // namespace sondrel
