#include "audio/waveform_picture.h"
#include "audio/waveform_png.h"

#include <QSaveFile>

// The one entry of the picture library, found by its name.
extern "C" Q_DECL_EXPORT bool sondrelWriteWaveformPng(const sondrel::WaveformPng &picture) {
    using namespace sondrel;
    const QImage image = drawWaveform(picture.samples, picture.summary, picture.loop, picture.size,
                                      plainWaveColours());
    QSaveFile out(picture.path);
    return out.open(QIODevice::WriteOnly) && image.save(&out, "PNG") && out.commit();
}
