#pragma once

#include "audio/sound_samples.h"

#include <cstdint>
#include <vector>

namespace sondrel {

// Frames summarised by one entry; views coarser than this draw from the summary alone.
constexpr int SummaryBlockFrames = 256;

// The lowest and highest sample of a stretch, on the signed 16-bit scale whatever the stored
// format. An empty stretch has min above max.
struct PeakRange {
    int16_t min = INT16_MAX;
    int16_t max = INT16_MIN;

    bool isEmpty() const { return min > max; }
    void include(int16_t value) {
        min = std::min(min, value);
        max = std::max(max, value);
    }
    void include(PeakRange other) {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
    }
    bool operator==(const PeakRange &) const = default;
};

// One sample of a frame's channel on the signed 16-bit scale (8-bit data is unsigned).
int16_t sampleAt(const SoundSamples &samples, int64_t frame, int channel);

// The min/max of every block of SummaryBlockFrames frames over all channels; the last block may
// be short.
std::vector<PeakRange> summarise(const SoundSamples &samples);

// The min/max of each of columnCount columns, column c covering the frames from
// firstFrame + c * framesPerColumn (at least one frame each). Coarser than a block per column the
// summary is used, widened to the whole blocks a column touches; finer, the samples themselves.
// Columns past the sound's end are empty.
std::vector<PeakRange> waveColumns(const SoundSamples &samples,
                                   const std::vector<PeakRange> &summary, double firstFrame,
                                   double framesPerColumn, int columnCount);

} // namespace sondrel
