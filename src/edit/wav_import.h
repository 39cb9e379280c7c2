#pragma once

#include "common/app_state.h"
#include "edit/replace_sound.h"

#include <QString>

namespace sondrel {

class Prompter;

// Replaces the sound with the PCM data and rate of the WAV file when its channels and bits are the
// sound's; otherwise says which format the sound needs and changes nothing.
ReplaceResult ImportWavFile(AppState &state, Prompter &prompter, const QString &path, int index);

// Asks whether the sound is to be replaced by the file, and imports it on Yes.
ReplaceResult ConfirmAndImport(AppState &state, Prompter &prompter, const QString &path, int index);

} // namespace sondrel
