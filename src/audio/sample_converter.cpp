#include "audio/sample_converter.h"

#include "audio/sound_file_source.h"

#include <QIODevice>

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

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
                float value = samples[i] * 128.0f;
                if (dither)
                    value += noise(random) + noise(random);
                const long level = std::clamp(std::lrint(value), -128L, 127L);
                bytes.append(static_cast<char>(level + 128));
            } else {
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

struct ResamplerDeleter {
    void operator()(SRC_STATE *state) const { src_delete(state); }
};

} // namespace

bool canResample(int fromRate, int toRate) {
    return fromRate > 0 && toRate > 0 && src_is_valid_ratio(double(toRate) / fromRate);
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

    std::unique_ptr<SRC_STATE, ResamplerDeleter> resampler;
    if (resampling) {
        int error = 0;
        resampler.reset(src_new(SRC_SINC_BEST_QUALITY, channels, &error));
        if (!resampler)
            return Failure{FailureKind::Failed, QString::fromUtf8(src_strerror(error))};
    }

    Quantiser quantiser(target.bits, target.bits == 8 && format.bits() != 8);
    std::vector<float> input(std::size_t(BlockFrames * inChannels));
    std::vector<float> mixed(std::size_t(BlockFrames * channels));
    const qint64 resampledFrames = qint64(std::ceil(BlockFrames * std::max(ratio, 1.0))) + 64;
    std::vector<float> resampled(std::size_t(resampledFrames * channels));
    QByteArray bytes;
    qint64 written = 0;
    Failure failure;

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
        ended = *got == 0;
        mixChannels(input.data(), *got, inChannels, mixed.data(), channels);
        if (!resampling) {
            if (!put(mixed.data(), *got))
                return failure;
            continue;
        }
        // At the end the resampler is called until it has given out what it still holds.
        SRC_DATA data{};
        data.data_in = mixed.data();
        data.input_frames = long(*got);
        data.src_ratio = ratio;
        data.end_of_input = ended ? 1 : 0;
        do {
            data.data_out = resampled.data();
            data.output_frames = long(resampledFrames);
            if (const int error = src_process(resampler.get(), &data))
                return Failure{FailureKind::Failed, QString::fromUtf8(src_strerror(error))};
            if (!put(resampled.data(), data.output_frames_gen))
                return failure;
            data.data_in += data.input_frames_used * channels;
            data.input_frames -= data.input_frames_used;
        } while (data.input_frames > 0 || (ended && data.output_frames_gen > 0));
    }
    return written;
}

} // namespace sondrel
