// The WAV reader over any file: it must refuse or accept without reading past what it was given,
// and an accepted file's data must lie inside it.
#include "edit/wav_reader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    QBuffer wav;
    wav.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!wav.open(QIODevice::ReadOnly))
        abort();
    const sondrel::ResultOf<sondrel::WavData> read = sondrel::readWavData(wav);
    if (read &&
        (read->length < 0 || read->length > wav.size() - wav.pos() || read->rateField.size() != 4))
        abort();
    return 0;
}
