// The WAV reader over any file: it must refuse or accept without reading past what it was given,
// and an accepted file's data must lie inside it.
#include "audio/wav_layout.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    QBuffer wav;
    wav.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!wav.open(QIODevice::ReadOnly))
        abort();
    const sondrel::ResultOf<sondrel::WavLayout> layout = sondrel::walkWav(wav, wav.size());
    if (layout && (layout->dataOffset < 0 || layout->dataLength < 0 ||
                   layout->dataOffset + layout->dataLength > wav.size()))
        abort();
    if (layout)
        (void)layout->frames();
    return 0;
}
