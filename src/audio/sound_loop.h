#pragma once

#include "bank/sound_bank.h"

#include <cstdint>
#include <optional>

namespace sondrel {

// A loop in sample frames: from start up to, not including, end.
struct SampleLoop {
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const SampleLoop &) const = default;
};

// The sound's loop points in whole frames of its format, the end of sound as its last frame's end;
// nothing for a game without loops or a loop that holds no frame.
std::optional<SampleLoop> loopFramesOf(const SoundBank &bank, int index);

} // namespace sondrel
