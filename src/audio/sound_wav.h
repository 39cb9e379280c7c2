#pragma once

#include "audio/preview_overrides.h"
#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

#include <random>

namespace sondrel {

// Writes the sound at index of the bank as a WAV file: the whole sound or its loop section (GTA2,
// GTA3), at the rate the preview overrides or the GTA2 pitch variation (drawn from random) give.
// The data come from the data file beside sdtPath. The output is replaced, never appended to. Ok
// when the whole file was written.
Result WriteSoundWav(const SoundBank &bank, const PreviewOverrides &previewOverrides,
                     std::mt19937 &random, const QString &outputPath, int index,
                     const QString &sdtPath, bool loopSection, bool randomPitch);

} // namespace sondrel
