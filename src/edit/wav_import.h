#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"
#include "edit/change_session.h"

#include <QString>

class QIODevice;

namespace sondrel {

class Prompter;

// Replaces the sound with the PCM data and rate of the WAV file (an open device, or a path) when
// its channels and bits are the sound's; otherwise says which format the sound needs and changes
// nothing. Every failure has been shown through the prompter.
Result ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter, QIODevice &wav,
                     int index);
Result ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                     const QString &path, int index);

// Asks whether the sound is to be replaced by the file, and imports it on Yes.
Result confirmAndImport(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                        const QString &path, int index);

} // namespace sondrel
