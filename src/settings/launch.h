#pragma once

#include "common/result.h"

#include <QString>

namespace sondrel {

class SettingsStore;

// Starts GTA (1) or GTA2 (2) from its program file in Options, in the game's own folder, which
// stays this program's current folder. A Windows program that cannot run here runs through wine
// when wine is installed. The banks below the game's folder are first made whole: a change left
// unfinished is finished or undone, and one that cannot be keeps the game from starting. A
// failure says what to set.
Result runGame(int game, const SettingsStore &settings);

} // namespace sondrel
