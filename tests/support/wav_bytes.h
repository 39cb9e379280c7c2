#pragma once

#include <QByteArray>

#include <cstdint>

namespace sondrel {

// Little-endian bytes written out by hand, to check headers without the program's own encoder.
inline QByteArray Le(uint32_t value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

inline QByteArray ExpectedWav(uint32_t rate, int channels, int bits, const QByteArray &data) {
    return "RIFF" + Le(data.size() + 36, 4) + "WAVE" + "fmt " + Le(16, 4) + Le(1, 2) +
           Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
           Le(channels * bits / 8, 2) + Le(bits, 2) + "data" + Le(data.size(), 4) + data;
}

inline QByteArray Chunk(const QByteArray &id, const QByteArray &body) {
    return id + Le(body.size(), 4) + body;
}

inline QByteArray FormatBody(int tag, int channels, uint32_t rate, int bits) {
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
           Le(channels * bits / 8, 2) + Le(bits, 2);
}

inline QByteArray Riff(const QByteArray &chunks, const QByteArray &form = "WAVE") {
    return "RIFF" + Le(chunks.size() + 4, 4) + form + chunks;
}

} // namespace sondrel
