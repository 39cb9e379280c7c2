#pragma once

#include "common/app_state.h"

#include <functional>
#include <vector>

namespace sondrel {

class Prompter;

// After one question, empties the sounds in the order given, stopping at the first refusal or
// failure; onChanged follows each sound the engine changed.
void ClearSounds(AppState &state, Prompter &prompter, const std::vector<int> &indexes,
                 const std::function<void(int)> &onChanged);

} // namespace sondrel
