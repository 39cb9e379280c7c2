#pragma once

#include "bank/sound_bank.h"

#include <QString>

#include <cstdio>
#include <optional>

namespace sondrel {

// The sound's index from its number as the Index column shows it (from 1); a number that names no
// sound is reported on err.
std::optional<int> soundIndex(const QString &number, const SoundBank &bank, FILE *err);

} // namespace sondrel
