/*
 * Reduces a sound to pairs of lowest and highest sample, so that a view can draw one bar per
 * column. summarise passes over the sound once and keeps a pair for each block; waveColumns takes
 * that result, which must come from the same samples, and reads either it or the samples
 * themselves, depending on the zoom. Both get their ranges from rangeOfFrames, which uses the same
 * 16-bit scale as sampleAt.
 */
#include "audio/wave_summary.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace sondrel {

int16_t sampleAt(const SoundSamples &samples, int64_t frame, int channel) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(samples.bytes.constData());
    // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (samples.format.bits == 8)
        return static_cast<int16_t>((bytes[frame * samples.format.channels + channel] - 128) * 256);
    // Channels are interleaved, so frame 3, channel 1 of a stereo sound is sample 7, at byte 14.
    const int64_t at = (frame * samples.format.channels + channel) * 2;
    return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

namespace {

// Every channel's samples of the frames count alike, so a stretch is one run of samples; the
// loops stay free of per-sample branches, as a summary should cost little more than the read.
PeakRange rangeOfFrames(const SoundSamples &samples, int64_t first, int64_t end) {
    const int channels = samples.format.channels;
    const int64_t from = first * channels;
    const int64_t to = end * channels;
    // The loops below would leave low above high here too, but the 8-bit result would not equal
    // the default empty range.
    if (from >= to)
        return {};
    if (samples.format.bits == 8) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(samples.bytes.constData());
        uint8_t low = UINT8_MAX;
        uint8_t high = 0;
        for (int64_t i = from; i < to; ++i) {
            low = std::min(low, bytes[i]);
            high = std::max(high, bytes[i]);
        }
        // Scaling keeps the order of the values, so it can wait until the raw extremes are known.
        return {static_cast<int16_t>((low - 128) * 256), static_cast<int16_t>((high - 128) * 256)};
    }
    const char *bytes = samples.bytes.constData();
    int16_t low = INT16_MAX;
    int16_t high = INT16_MIN;
    for (int64_t i = from; i < to; ++i) {
        const auto value = qFromLittleEndian<int16_t>(bytes + 2 * i);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return {low, high};
}

} // namespace

std::vector<PeakRange> summarise(const SoundSamples &samples) {
    const int64_t frames = samples.frames();
    std::vector<PeakRange> summary;
    // Rounds up to count a short last block: 600 frames need 3 entries.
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
        // Each column ends where the next starts, so no frame is skipped. Zoomed in to 0.25 frames
        // per column, columns 0 to 3 would be empty without the minimum of one frame; with it they
        // all show frame 0.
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
        // to is exclusive, hence the - 1: frames 300 to 812 touch blocks 1 to 3, since 811 / 256
        // is 3.
        const auto lastBlock = static_cast<std::size_t>((to - 1) / SummaryBlockFrames);
        for (auto block = static_cast<std::size_t>(from / SummaryBlockFrames);
             block <= lastBlock && block < summary.size(); ++block)
            columns[c].include(summary[block]);
    }
    return columns;
}

} // namespace sondrel
