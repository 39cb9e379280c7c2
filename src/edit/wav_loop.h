#pragma once

#include "audio/sound_loop.h"
#include "audio/wav_layout.h"
#include "bank/sound_bank.h"
#include "edit/loop_rules.h"

#include <QString>

#include <optional>

namespace sondrel {

class Prompter;

// A WAV file's smpl loop offered to the sound the file is imported into.

// The loop in bytes of the sound's format, the file's frames scaled by scale (a sound resampled
// on import keeps its loop at the same moments); a loop to the file's last frame is the end of
// the sound. Nothing when the sound's game has no loop points, the loop holds no frame or lies
// beyond what a record holds, or the sound has these points already.
std::optional<LoopChange> offeredLoop(const SoundBank &bank, int index, const WavLayout &wav,
                                      const SampleLoop &loop, double scale = 1);

// Asks whether the loop of the file (its name) is to be taken; true on Yes.
bool takesFileLoop(Prompter &prompter, const QString &fileName, const LoopChange &loop);

} // namespace sondrel
