#pragma once

#include "audio/smpl_chunk.h"
#include "audio/sound_samples.h"
#include "audio/wave_summary.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;

namespace sondrel {

struct WaveColours {
    QColor background;
    QColor wave;
    QColor centre;
    QColor loop; // the loop region's shading, drawn under the wave
};

// Dark wave on a light background, for pictures drawn without a theme.
WaveColours plainWaveColours();

// The pixel row of a sample value in a band of this height: the highest value on row 0, the lowest
// on the last row.
int waveRow(int value, int height);

// Fills each column's rows from its max down to its min; empty columns stay as they are.
void paintWaveColumns(QPainter &painter, const QRect &band, const std::vector<PeakRange> &columns,
                      const QColor &colour);

// The whole sound fitted into a picture of this size: background, loop region, centre line, wave.
QImage drawWaveform(const SoundSamples &samples, const std::vector<PeakRange> &summary,
                    std::optional<SampleLoop> loop, QSize size, const WaveColours &colours);

} // namespace sondrel
