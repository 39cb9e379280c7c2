/*
 * Builds WAV files from their parts: chunk wraps a body such as formatBody's, riff wraps the
 * joined chunks, and expectedWav gives a whole PCM file in one call.
 */
#pragma once

#include <QByteArray>

#include <cstdint>

namespace sondrel {

// Little-endian bytes written out by hand, to check headers without the program's own encoder.
inline QByteArray littleEndian(uint32_t value, int width) {
    // Lowest byte first, so 0x1234 at width 2 gives 34 12; width must not pass 4, the size of
    // value.
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

inline QByteArray expectedWav(uint32_t rate, int channels, int bits, const QByteArray &data) {
    // The 36 counts the header bytes after this size field, so 4 data bytes give a size of 40.
    return "RIFF" + littleEndian(data.size() + 36, 4) + "WAVE" + "fmt " + littleEndian(16, 4) +
           littleEndian(1, 2) + littleEndian(channels, 2) + littleEndian(rate, 4) +
           littleEndian(rate * channels * bits / 8, 4) + littleEndian(channels * bits / 8, 2) +
           littleEndian(bits, 2) + "data" + littleEndian(data.size(), 4) + data;
}

inline QByteArray chunk(const QByteArray &id, const QByteArray &body) {
    return id + littleEndian(body.size(), 4) + body;
}

inline QByteArray formatBody(int tag, int channels, uint32_t rate, int bits) {
    return littleEndian(tag, 2) + littleEndian(channels, 2) + littleEndian(rate, 4) +
           littleEndian(rate * channels * bits / 8, 4) + littleEndian(channels * bits / 8, 2) +
           littleEndian(bits, 2);
}

inline QByteArray riff(const QByteArray &chunks, const QByteArray &form = "WAVE") {
    // The extra 4 is the length of the form.
    return "RIFF" + littleEndian(chunks.size() + 4, 4) + form + chunks;
}

} // namespace sondrel
