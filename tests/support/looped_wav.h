#pragma once

#include "audio/smpl_chunk.h"
#include "support/wav_bytes.h"

#include <QByteArray>

#include <optional>

namespace sondrel {

// 1,000 frames of 16-bit mono at 22,050 Hz, with the loop in frames when given.
inline QByteArray loopedWav(std::optional<SampleLoop> loop, char fill = 'w') {
    QByteArray body =
        chunk("fmt ", formatBody(1, 1, 22050, 16)) + chunk("data", QByteArray(2000, fill));
    if (loop)
        body += smplChunk(22050, *loop);
    return riff(body);
}

} // namespace sondrel
