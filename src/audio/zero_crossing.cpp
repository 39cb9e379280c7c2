/*
 * Finds where a sound changes sign, so that a marker can be moved there. snapToCrossing tests
 * frames outwards from the given one with crossingAt, which compares the signs of two neighbouring
 * frames.
 */
#include "audio/zero_crossing.h"

#include "audio/wave_summary.h"

namespace sondrel {

namespace {

// The sum has the same sign as the channels' average, so no division is needed.
int frameSum(const SoundSamples &samples, int64_t frame) {
    int sum = 0;
    for (int channel = 0; channel < samples.format.channels; ++channel)
        sum += sampleAt(samples, frame, channel);
    return sum;
}

} // namespace

std::optional<CrossingDirection> crossingAt(const SoundSamples &samples, int64_t frame) {
    if (frame < 1 || frame >= samples.frames())
        return std::nullopt;
    const bool before = frameSum(samples, frame - 1) >= 0;
    const bool after = frameSum(samples, frame) >= 0;
    if (before == after)
        return std::nullopt;
    return after ? CrossingDirection::Rising : CrossingDirection::Falling;
}

int64_t snapToCrossing(const SoundSamples &samples, int64_t frame, CrossingDirection direction,
                       int64_t radius) {
    for (int64_t distance = 0; distance <= radius; ++distance) {
        for (const int64_t candidate : {frame - distance, frame + distance}) {
            // Candidates outside the sound give nothing, which equals neither direction, so the
            // search needs no bounds of its own.
            if (crossingAt(samples, candidate) == direction)
                return candidate;
        }
    }
    return frame;
}

int64_t snapRadius(const SoundSamples &samples) {
    // 22050 Hz gives 220 frames; the product is 64-bit so that high rates do not overflow.
    return int64_t(samples.sampleRate) * SnapMilliseconds / 1000;
}

} // namespace sondrel
