#pragma once

#include "audio/sound_loop.h"
#include "bank/san_andreas/sa_folder.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// The sound's loop in samples, from its loop start to its end; nothing when it has no loop or
// the loop holds no sample.
std::optional<SampleLoop> saLoopOf(const SaSound &sound);

// Writes sound index of the bank as a WAV file, 16-bit mono at its rate: the whole sound, or with
// loopSection from its loop start to its end (the whole sound when it has no loop); with
// loopChunk (never with loopSection) its loop goes into a smpl chunk. The samples are copied from
// the pak as they are. The output is replaced, never appended to. Ok when the whole file was
// written.
Result writeSaSoundWav(const SaFolder &folder, const SaBank &bank, int index,
                       const QString &outputPath, bool loopSection, bool loopChunk);

} // namespace sondrel
