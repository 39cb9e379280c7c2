#pragma once

#include "common/result.h"

#include <cstdint>

class QIODevice;

namespace sondrel {

class SoundFileSource;

// The samples a sound is to hold: little-endian PCM, 8-bit unsigned or 16-bit signed.
struct ConversionTarget {
    int bits = 16;
    int channels = 1;
    int rate = 0;                // the source's rate means no resampling
    qint64 maxBytes = INT32_MAX; // a sound's length field holds no more
};

// Whether the resampler can take the source's rate to this one.
bool canResample(int fromRate, int toRate);

// Streams every frame of the source to out in the target's format: channels mixed down by
// averaging (or a mono source copied to both sides), resampled at very high quality when
// the rate changes, and quantised with triangular dither when going down to 8 bits. Memory stays
// the same whatever the source's length. Returns the number of bytes written. Fails (Invalid, with
// the reason) when the source cannot be decoded to its end or its bytes would pass the target's
// limit, and (Failed) when out takes no more.
ResultOf<qint64> convertSamples(SoundFileSource &source, const ConversionTarget &target,
                                QIODevice &out);

} // namespace sondrel
