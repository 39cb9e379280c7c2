#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"
#include "edit/change_session.h"

#include <functional>
#include <vector>

namespace sondrel {

class Prompter;

// After one question, empties the sounds in the order given, stopping at the first refusal or
// failure; onChanged follows each sound the engine changed. Ok when every sound was emptied, else
// the first failure (each was shown through the prompter).
Result clearSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                   const std::vector<int> &indexes, const std::function<void(int)> &onChanged);

} // namespace sondrel
