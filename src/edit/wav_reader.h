#pragma once

#include "common/result.h"

#include <QByteArray>

class QIODevice;

namespace sondrel {

// A PCM WAV file's format and where its sample data lie.
struct WavData {
    int channels = 0;
    int bits = 0;
    QByteArray rateField; // the file's 4 sample-rate bytes
    qint64 length = 0;    // bytes of sample data
};

// Walks an open WAV file up to its sample data and leaves the device there. Fails (Invalid) when
// it is no PCM WAV or its data are cut short. The embedded-document form, which puts a header of
// its own before "RIFF", is read too.
ResultOf<WavData> readWavData(QIODevice &wav);

} // namespace sondrel
