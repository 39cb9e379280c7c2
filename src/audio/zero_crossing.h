#pragma once

#include "audio/sound_samples.h"

#include <cstdint>
#include <optional>

namespace sondrel {

enum class CrossingDirection { Rising, Falling };

// How far a dragged marker looks for a crossing.
constexpr int SnapMilliseconds = 10;

// The direction in which the signal (its channels summed) crosses zero between frame - 1 and
// frame: rising from below zero to zero or above, falling from zero or above to below. Nothing
// when it does not cross there, or either frame lies outside the sound.
std::optional<CrossingDirection> crossingAt(const SoundSamples &samples, int64_t frame);

// The frame nearest to frame, at most radius frames away, where the signal crosses zero in the
// given direction (the earlier one on a tie); frame itself when there is none.
int64_t snapToCrossing(const SoundSamples &samples, int64_t frame, CrossingDirection direction,
                       int64_t radius);

// SnapMilliseconds in frames of the sound's rate.
int64_t snapRadius(const SoundSamples &samples);

} // namespace sondrel
