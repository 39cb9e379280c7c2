#pragma once

#include <QByteArray>

#include <cstdint>

namespace sondrel {

constexpr int WavHeaderSize = 44;

// The canonical 44-byte PCM header. Throws std::invalid_argument when the rate, the byte rate or
// the sizes cannot be stored.
QByteArray WavHeader(int32_t sampleRate, int channels, int bits, int64_t dataBytes);

} // namespace sondrel
