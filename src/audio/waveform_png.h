#pragma once

#include "audio/sound_loop.h"
#include "audio/sound_samples.h"
#include "audio/wave_summary.h"
#include "common/result.h"

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace sondrel {

// A PNG picture of a whole sound, as the command line draws it. The drawing needs Qt Gui, whose
// libraries would cost every other command's start, so it lives in a library of its own that is
// loaded only when a picture is asked for.
struct WaveformPng {
    const SoundSamples &samples;
    const std::vector<PeakRange> &summary;
    std::optional<SampleLoop> loop;
    QSize size;
    QString path;
};

// The library's one export: draws the picture and writes it whole or not at all; false when the
// file cannot be written.
using WriteWaveformPng = bool (*)(const WaveformPng &picture);
constexpr const char *WriteWaveformPngSymbol = "sondrelWriteWaveformPng";

// Loads the picture library from the program's folder at first use and writes the picture.
Result writeWaveformPng(const WaveformPng &picture);

} // namespace sondrel
