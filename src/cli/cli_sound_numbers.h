#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// The sound's index from its number as the Index column shows it (from 1); a number that names no
// sound fails with a message that says which numbers there are.
ResultOf<int> soundIndex(const QString &number, const SoundBank &bank);

} // namespace sondrel
