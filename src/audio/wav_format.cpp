#include "audio/wav_format.h"

#include "bank/record_fields.h"

#include <stdexcept>

namespace sondrel {

namespace {

int32_t checked(int64_t value) {
    if (value < 0 || value > INT32_MAX)
        throw std::invalid_argument("WAV field out of range");
    return static_cast<int32_t>(value);
}

} // namespace

QByteArray WavHeader(int32_t sampleRate, int channels, int bits, int64_t dataBytes) {
    const int blockAlign = channels * bits / 8;
    QByteArray header;
    header.reserve(WavHeaderSize);
    header += "RIFF";
    header += LongToBytes(checked(dataBytes + 36), 4);
    header += "WAVEfmt ";
    header += LongToBytes(16, 4);
    header += LongToBytes(1, 2);
    header += LongToBytes(channels, 2);
    header += LongToBytes(checked(sampleRate), 4);
    header += LongToBytes(checked(int64_t(sampleRate) * blockAlign), 4);
    header += LongToBytes(blockAlign, 2);
    header += LongToBytes(bits, 2);
    header += "data";
    header += LongToBytes(checked(dataBytes), 4);
    return header;
}

} // namespace sondrel
