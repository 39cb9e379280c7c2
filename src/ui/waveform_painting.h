#pragma once

#include "audio/sound_samples.h"
#include "audio/wave_summary.h"
#include "audio/waveform_picture.h"
#include "ui/waveform_viewport.h"

#include <QPalette>
#include <QRect>

#include <vector>

class QPainter;

namespace sondrel {

// The panel's colours from the theme, so light and dark palettes both read well.
WaveColours themeWaveColours(const QPalette &palette);

// Ticks in milliseconds along the band, with sample frames beside them once single frames are
// a few pixels wide.
void paintTimeRuler(QPainter &painter, const QRect &band, const WaveformViewport &viewport,
                    int32_t sampleRate, const QPalette &palette);

// The viewport's frames across the band at the painter's device pixels: min/max columns, or the
// samples themselves joined by lines once a frame is wider than a pixel.
void paintWave(QPainter &painter, const QRect &band, const SoundSamples &samples,
               const std::vector<PeakRange> &summary, const WaveformViewport &viewport,
               const QColor &colour);

// The last frames before end joined to the first frames from start: a click at the loop's seam
// shows as a jump in the middle.
void paintLoopSeam(QPainter &painter, const QRect &band, const SoundSamples &samples, int64_t start,
                   int64_t end, const WaveColours &colours);

} // namespace sondrel
