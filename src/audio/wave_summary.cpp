#include "audio/wave_summary.h"

#include <algorithm>
#include <cmath>

namespace sondrel {

int16_t sampleAt(const SoundSamples &samples, int64_t frame, int channel) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(samples.bytes.constData());
    if (samples.format.bits == 8)
        return static_cast<int16_t>((bytes[frame * samples.format.channels + channel] - 128) * 256);
    const int64_t at = (frame * samples.format.channels + channel) * 2;
    return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

namespace {

PeakRange rangeOfFrames(const SoundSamples &samples, int64_t first, int64_t end) {
    PeakRange range;
    const int channels = samples.format.channels;
    for (int64_t frame = first; frame < end; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            range.include(sampleAt(samples, frame, channel));
    return range;
}

} // namespace

std::vector<PeakRange> summarise(const SoundSamples &samples) {
    const int64_t frames = samples.frames();
    std::vector<PeakRange> summary;
    summary.reserve(
        static_cast<std::size_t>((frames + SummaryBlockFrames - 1) / SummaryBlockFrames));
    for (int64_t first = 0; first < frames; first += SummaryBlockFrames)
        summary.push_back(
            rangeOfFrames(samples, first, std::min(frames, first + SummaryBlockFrames)));
    return summary;
}

std::vector<PeakRange> waveColumns(const SoundSamples &samples,
                                   const std::vector<PeakRange> &summary, double firstFrame,
                                   double framesPerColumn, int columnCount) {
    std::vector<PeakRange> columns(static_cast<std::size_t>(std::max(columnCount, 0)));
    const int64_t frames = samples.frames();
    const bool fromSummary = framesPerColumn >= SummaryBlockFrames;
    for (int c = 0; c < columnCount; ++c) {
        const auto first = static_cast<int64_t>(std::floor(firstFrame + c * framesPerColumn));
        const int64_t end = std::max(
            first + 1, static_cast<int64_t>(std::floor(firstFrame + (c + 1) * framesPerColumn)));
        const int64_t from = std::max<int64_t>(first, 0);
        const int64_t to = std::min(end, frames);
        if (from >= to)
            continue;
        if (!fromSummary) {
            columns[c] = rangeOfFrames(samples, from, to);
            continue;
        }
        const auto lastBlock = static_cast<std::size_t>((to - 1) / SummaryBlockFrames);
        for (auto block = static_cast<std::size_t>(from / SummaryBlockFrames);
             block <= lastBlock && block < summary.size(); ++block)
            columns[c].include(summary[block]);
    }
    return columns;
}

} // namespace sondrel
