#pragma once

#include "bank/bank_check.h"
#include "cli/command.h"

#include <vector>

namespace sondrel {

// list: one line per sound, the cells of its row TAB-separated.
int runList(CommandRun &run);
// info: the game, the number of sounds, the data file's size and the game's limit.
int runInfo(CommandRun &run);
// check: what in the bank would break the game or is strange, a line each; 1 when the game breaks.
int runCheck(CommandRun &run);

// A check's findings written a line each; 1 when one of them breaks the game.
int writeFindings(CommandRun &run, const std::vector<Finding> &findings,
                  const NumberFormat &format);

} // namespace sondrel
