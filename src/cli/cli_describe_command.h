#pragma once

#include "cli/command.h"

namespace sondrel {

// describe: names sound N in the user's description file, or gives it back its shipped name
// without TEXT.
int runDescribe(CommandRun &run);

} // namespace sondrel
