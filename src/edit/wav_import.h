#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"
#include "edit/sound_file_import.h"
#include "store/bank_change.h"
#include "store/change_session.h"

#include <QString>

class QIODevice;

namespace sondrel {

class Prompter;

// Replaces the sound with the samples and rate of the sound file (an open device, or a path): a
// PCM WAV of the sound's format as it stands, other audio converted to it once the user agrees
// (see readSoundFile). Otherwise says which format the sound needs, and what the file is, and
// changes nothing. Every failure has been shown through the prompter.
ResultOf<ChangeOutcome> ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                      QIODevice &wav, int index, const ImportRequest &request = {});
ResultOf<ChangeOutcome> ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                      const QString &path, int index,
                                      const ImportRequest &request = {});

// The question before a sound is replaced by the file at path.
QString replaceQuestion(const QString &sound, const QString &path);

// Asks whether the sound is to be replaced by the file, and imports it on Yes.
ResultOf<ChangeOutcome> confirmAndImport(SoundBank &bank, ChangeSession &session,
                                         Prompter &prompter, const QString &path, int index,
                                         const ImportRequest &request = {});

} // namespace sondrel
