#pragma once

#include "common/result.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class QIODevice;

namespace sondrel {

// A chunk met on the walk: where its header starts and the size it declares.
struct RiffChunk {
    QByteArray id;
    qint64 offset = 0;
    uint32_t declaredSize = 0;
};

// Where a WAV file keeps its format and its sample data.
struct WavLayout {
    qint64 riffOffset = 0;
    QByteArray formType;
    // The format tag, with an EXTENSIBLE format's sub-format in its place (0 when that is no
    // known sub-format, or PCM whose valid bits are not its container bits).
    int formatTag = 0;
    bool extensible = false;
    int channels = 0;
    int bits = 0;
    QByteArray rateField; // the 4 sample-rate bytes as they stand
    uint32_t rate = 0;
    qint64 dataOffset = 0;
    qint64 dataLength = 0; // what the file holds of the declared data
    uint32_t declaredDataLength = 0;
    std::vector<RiffChunk> chunks;

    bool isPcm() const { return formatTag == 1; }
    int frameBytes() const;
    qint64 frames() const;
};

constexpr int WaveFormatPcm = 1;
constexpr int WaveFormatIeeeFloat = 3;
constexpr int WaveFormatExtensible = 0xFFFE;

// Walks a WAV file of the given size from its start. Fails with NotFound when there is no "RIFF"
// at a multiple of 4 bytes (an embedded document puts a header of its own before it), and with
// Invalid, saying what is wrong, when the walk finds no usable format or data chunk. A data chunk
// that declares more than the file holds is taken as the whole frames that are there.
ResultOf<WavLayout> walkWav(QIODevice &file, qint64 size);

} // namespace sondrel
