#pragma once

#include "cli/command.h"

namespace sondrel {

// The commands that change a San Andreas folder: sound N... of bank BANK, or its paks.

// import: one sound replaced with a sound file, converted after the question when need be.
int runSaImport(CommandRun &run);
// clear: the sounds emptied, after the question.
int runSaClear(CommandRun &run);
// pitch: the sounds' rates set, or scaled.
int runSaPitch(CommandRun &run);
// loop: the sounds' loop start set, or their loop taken away.
int runSaLoop(CommandRun &run);
// headroom: the sounds' headroom set.
int runSaHeadroom(CommandRun &run);
// restore: the sounds brought back from the folder's backup.
int runSaRestore(CommandRun &run);
// import-all: the folder Export All wrote of bank N applied to it in one change.
int runSaImportAll(CommandRun &run);
// compact: every pak, or the one named, rewritten without the space no bank uses.
int runSaCompact(CommandRun &run);

} // namespace sondrel
