/*
 * Builds the 44 bytes that stand before PCM samples in a WAV file, and refuses numbers too large
 * for a signed 32-bit field before it encodes any of them.
 */
#include "audio/wav_format.h"

#include "bank/record_fields.h"
#include "common/messages.h"

namespace sondrel {

ResultOf<QByteArray> wavHeader(int32_t sampleRate, int channels, int bits, int64_t dataBytes) {
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, so 22050 Hz makes a byte rate of 88200.
    const int blockAlign = channels * bits / 8;
    const int64_t byteRate = int64_t(sampleRate) * blockAlign;
    const auto fits = [](int64_t value) { return value >= 0 && value <= INT32_MAX; };
    // dataBytes is bounded before 36 is added, so the sum cannot overflow; 36 is the header
    // without its first 8 bytes, which the RIFF size leaves out.
    if (!fits(sampleRate) || !fits(byteRate) || !fits(dataBytes) || !fits(dataBytes + 36) ||
        channels < 0 || bits < 0)
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    // Every value was checked above, so each field encodes.
    const auto field = [](int64_t value, int16_t width) {
        return *LongToBytes(static_cast<int32_t>(value), width);
    };
    QByteArray header;
    header.reserve(WavHeaderSize);
    header += "RIFF";
    header += field(dataBytes + 36, 4);
    header += "WAVEfmt ";
    header += field(16, 4);
    header += field(1, 2);
    header += field(channels, 2);
    header += field(sampleRate, 4);
    header += field(byteRate, 4);
    header += field(blockAlign, 2);
    header += field(bits, 2);
    header += "data";
    header += field(dataBytes, 4);
    return header;
}

} // namespace sondrel
