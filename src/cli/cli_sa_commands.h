#pragma once

#include "cli/command.h"
#include "common/result.h"

#include <QString>

#include <vector>

namespace sondrel {

struct SaFolder;

// The same commands for a San Andreas audio folder.

// The bank a BANK argument numbers, and the pak --pak names; else what is wrong.
ResultOf<int> saBankNumber(const SaFolder &folder, const QString &text);
ResultOf<int> saPakIndex(const SaFolder &folder, const QString &name);
// The banks --pak and --bank choose, in the order of their numbers; every bank without them.
ResultOf<std::vector<int>> chosenBanks(const CommandRun &run);

// list: one line per sound of the folder, a pak or a bank: pak, bank, sound, then its cells.
int runSaList(CommandRun &run);
// check: every limit of the game each bank passes and what is strange, a line each.
int runSaCheck(CommandRun &run);
// export: one sound of a bank as a WAV file, whole or its loop section.
int runSaExport(CommandRun &run);
// export-all: every sound of a bank, or of every bank of a pak, with the manifests.
int runSaExportAll(CommandRun &run);

} // namespace sondrel
