#pragma once

#include "common/result.h"

#include <QByteArray>

#include <cstdint>

namespace sondrel {

constexpr int WavHeaderSize = 44;

// The canonical 44-byte PCM header. Fails (Invalid) when the rate, the byte rate or the sizes
// cannot be stored.
ResultOf<QByteArray> wavHeader(int32_t sampleRate, int channels, int bits, int64_t dataBytes);

} // namespace sondrel
