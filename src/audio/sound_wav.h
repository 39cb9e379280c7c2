#pragma once

#include "common/app_state.h"

#include <QString>

namespace sondrel {

class Prompter;

// Writes the sound at index of the open bank as a WAV file: the whole sound or its loop section
// (GTA2, GTA3), at the rate the preview overrides or the GTA2 pitch variation give. The data come
// from the data file beside sdtPath. Failures are reported through the prompter; the output is
// replaced, never appended to. True when the whole file was written.
bool WriteSoundWav(AppState &state, Prompter &prompter, const QString &outputPath, int index,
                   const QString &sdtPath, bool loopSection, bool randomPitch);

} // namespace sondrel
