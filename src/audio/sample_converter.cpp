/*
 * Converts a decoded sound to a target's rate, channel count and sample size, one block at a time.
 * Each block of floats goes through mixChannels, then through the resampler if the rates differ,
 * then through Quantiser, and the resulting bytes are checked against the limit and written.
 * Mixing comes first, so the resampler is made for the target's channels, not the source's. An
 * empty read marks the end of the source, after which the resampler is drained of what it still
 * holds.
 */
#include "audio/sample_converter.h"

#include "audio/sound_file_source.h"
#include "audio/soxr_library.h"
#include "common/messages.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Frames asked of the source per pass; the sizes of all three float buffers follow from it.
constexpr qint64 BlockFrames = 4096;

Failure writeFailure() {
    return Failure{FailureKind::Failed, u"cannot write the converted sound"_s};
}

// Averages the source's channels into the target's: all into one, even and odd ones into left and
// right, or one copied to both.
void mixChannels(const float *in, qint64 frames, int inChannels, float *out, int outChannels) {
    for (qint64 f = 0; f < frames; ++f) {
        const float *frame = in + f * inChannels;
        for (int c = 0; c < outChannels; ++c) {
            float sum = 0;
            int count = 0;
            // Takes every outChannels-th channel. Six channels into two put 0, 2 and 4 on the left
            // and 1, 3 and 5 on the right; mono into stereo starts at 0 for both sides. The start
            // is below inChannels, so count is at least 1 at the division.
            for (int i = c % inChannels; i < inChannels; i += outChannels) {
                sum += frame[i];
                ++count;
            }
            out[f * outChannels + c] = sum / float(count);
        }
    }
}

// Turns floats into the target's bytes, with triangular dither when the sample size shrinks to
// 8 bits.
class Quantiser {
public:
    Quantiser(int bits, bool dither) : bits(bits), dither(dither) {}

    void append(const float *samples, qint64 count, QByteArray &bytes) {
        for (qint64 i = 0; i < count; ++i) {
            if (bits == 8) {
                // One step is 1/128 of full scale: 0.5 becomes 64 and is stored as 192, silence as
                // 128. A sample of 1.0 would reach 128, which the clamp below brings to 127.
                float value = samples[i] * 128.0f;
                // Two uniform values of up to half a step each add up to triangular noise of at
                // most one step either way.
                if (dither)
                    value += noise(random) + noise(random);
                const long level = std::clamp(std::lrint(value), -128L, 127L);
                bytes.append(static_cast<char>(level + 128));
            } else {
                // 1.0 gives 32768 and is clamped to 32767, stored low byte first as FF 7F.
                const long level = std::clamp(std::lrint(samples[i] * 32768.0f), -32768L, 32767L);
                bytes.append(static_cast<char>(level & 0xFF));
                bytes.append(static_cast<char>((level >> 8) & 0xFF));
            }
        }
    }

private:
    int bits;
    bool dither;
    // Fixed seed: the same file converts to the same bytes every time.
    std::minstd_rand random{1};
    std::uniform_real_distribution<float> noise{-0.5f, 0.5f};
};

// A resampler was made through the library, so it is loaded.
struct ResamplerDeleter {
    void operator()(soxr *resampler) const { soxrLibrary()->destroy(resampler); }
};
using Resampler = std::unique_ptr<soxr, ResamplerDeleter>;

// Rates further apart than this are no sound worth keeping.
constexpr double MaxRatio = 256;

ResultOf<Resampler> makeResampler(int fromRate, int toRate, int channels) {
    const SoxrLibrary *soxr = soxrLibrary();
    if (!soxr)
        return Failure{FailureKind::NotFound,
                       cannotFindMessage(QString::fromUtf8(soxrLibraryName()))};
    const soxr_io_spec_t io = soxr->io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr->quality_spec(SOXR_VHQ, 0);
    // The library shares its work out by channel.
    const unsigned threads =
        std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(channels));
    // hardware_concurrency may return 0, which the lower bound above turns into one thread; a mono
    // sound gets one thread on any machine.
    const soxr_runtime_spec_t runtime = soxr->runtime_spec(threads);
    soxr_error_t error = nullptr;
    Resampler resampler(
        soxr->create(fromRate, toRate, unsigned(channels), &error, &io, &quality, &runtime));
    if (error || !resampler)
        return Failure{FailureKind::Failed, QString::fromUtf8(soxr_strerror(error))};
    return resampler;
}

} // namespace

bool canResample(int fromRate, int toRate) {
    // Tested first, so the division below has no zero divisor.
    if (fromRate <= 0 || toRate <= 0)
        return false;
    const double ratio = double(toRate) / fromRate;
    // The limit holds in both directions: from 44100 Hz, whole rates from 173 to 11289600 Hz pass.
    return ratio <= MaxRatio && ratio >= 1 / MaxRatio;
}

ResultOf<qint64> convertSamples(SoundFileSource &source, const ConversionTarget &target,
                                QIODevice &out) {
    const SoundFileFormat &format = source.format();
    const int inChannels = format.channels;
    const int channels = target.channels;
    const bool resampling = target.rate != format.rate;
    const double ratio = double(target.rate) / format.rate;
    if (resampling && !canResample(format.rate, target.rate))
        return Failure{FailureKind::Invalid, u"cannot resample to this rate"_s};

    Resampler resampler;
    if (resampling) {
        ResultOf<Resampler> made = makeResampler(format.rate, target.rate, channels);
        if (!made)
            return made.failure();
        resampler = std::move(*made);
    }

    // A source that is 8-bit already gets no dither. A compressed one reports 0 bits, so it is
    // dithered.
    Quantiser quantiser(target.bits, target.bits == 8 && format.bits() != 8);
    std::vector<float> input(std::size_t(BlockFrames * inChannels));
    std::vector<float> mixed(std::size_t(BlockFrames * channels));
    // Room for what one block becomes: from 22050 to 44100 Hz the ratio is 2, which gives 8192 +
    // 64 frames. Going down, the ratio counts as 1. Output that does not fit comes with later
    // calls of the resampler.
    const qint64 resampledFrames = qint64(std::ceil(BlockFrames * std::max(ratio, 1.0))) + 64;
    std::vector<float> resampled(std::size_t(resampledFrames * channels));
    QByteArray bytes;
    qint64 written = 0;
    Failure failure;

    // The limit is checked before the write, so out is not given more than maxBytes. On false the
    // reason is in failure, and the bytes of earlier blocks stay in out.
    const auto put = [&](const float *samples, qint64 frames) {
        bytes.clear();
        quantiser.append(samples, frames * channels, bytes);
        if (written + bytes.size() > target.maxBytes) {
            failure = Failure{FailureKind::Invalid, u"longer than a sound can be"_s};
            return false;
        }
        if (out.write(bytes) != bytes.size()) {
            failure = writeFailure();
            return false;
        }
        written += bytes.size();
        return true;
    };

    bool ended = false;
    while (!ended) {
        const ResultOf<qint64> got = source.read(input.data(), BlockFrames);
        if (!got)
            return got.failure();
        // The pass still runs to its end after an empty read, because the resampler has yet to be
        // drained; without resampling it just writes nothing.
        ended = *got == 0;
        mixChannels(input.data(), *got, inChannels, mixed.data(), channels);
        if (!resampling) {
            if (!put(mixed.data(), *got))
                return failure;
            continue;
        }
        // No input tells the resampler the end has come: it is then called until it has given
        // out what it still holds.
        const float *in = ended ? nullptr : mixed.data();
        std::size_t left = std::size_t(*got);
        std::size_t made = 0;
        do {
            std::size_t used = 0;
            if (const soxr_error_t error =
                    soxrLibrary()->process(resampler.get(), in, left, &used, resampled.data(),
                                           std::size_t(resampledFrames), &made))
                return Failure{FailureKind::Failed, QString::fromUtf8(error)};
            if (!put(resampled.data(), qint64(made)))
                return failure;
            // The resampler may take fewer frames than offered when its output buffer fills up, so
            // the rest is offered again. While draining, in must stay null.
            if (in)
                in += used * std::size_t(channels);
            // During the drain left is 0, and the loop goes on until a call gives out no frames.
            left -= used;
        } while (left > 0 || (ended && made > 0));
    }
    return written;
}

} // namespace sondrel
