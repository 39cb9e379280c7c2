#pragma once

#include "audio/sound_loop.h"
#include "audio/wav_layout.h"
#include "bank/san_andreas/sa_layout.h"
#include "bank/sound_bank.h"
#include "edit/loop_rules.h"

#include <QString>

#include <optional>

class QIODevice;

namespace sondrel {

class Prompter;

// A WAV file's smpl loop offered to the sound the file is imported into.

// The file's layout and the first loop of its smpl chunk, when it is a WAV file that has one.
struct WavFileLoop {
    WavLayout wav;
    SampleLoop loop;
};
std::optional<WavFileLoop> readWavFileLoop(QIODevice &file);

// The loop in bytes of the sound's format, the file's frames scaled by scale (a sound resampled
// on import keeps its loop at the same moments); a loop to the file's last frame is the end of
// the sound. Nothing when the sound's game has no loop points, the loop holds no frame or lies
// beyond what a record holds, or the sound has these points already.
std::optional<LoopChange> offeredLoop(const SoundBank &bank, int index, const WavLayout &wav,
                                      const SampleLoop &loop, double scale = 1);

// The same for a San Andreas sound, which loops from its loop start to its end: the loop's start
// in bytes, its end too unless it is the end of the sound. Nothing when the start is not within
// the length bytes the sound will hold, or is the loop start (in samples) the sound has.
std::optional<LoopChange> offeredSaLoop(int32_t loopStart, qint64 length, const WavLayout &wav,
                                        const SampleLoop &loop, double scale = 1);

// Asks whether the loop of the file (its name) is to be taken; true on Yes.
bool takesFileLoop(Prompter &prompter, const QString &fileName, const LoopChange &loop);

// The same for a San Andreas sound: a loop that ends before the end of the sound is offered for
// its start alone, saying that the game loops on to the end.
bool takesSaFileLoop(Prompter &prompter, const QString &fileName, const LoopChange &loop);

} // namespace sondrel
