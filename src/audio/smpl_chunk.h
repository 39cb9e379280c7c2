#pragma once

#include "audio/sound_loop.h"
#include "audio/wav_layout.h"
#include "common/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;

namespace sondrel {

// A "smpl" chunk (header included) holding one forward loop that repeats for ever. The chunk
// stores the loop's last frame, as sample editors read it.
QByteArray smplChunk(uint32_t sampleRate, SampleLoop loop);

// Adds the chunk after the data chunk of the WAV file (after its pad byte when the data are of
// odd length) and counts it in the RIFF size.
Result appendSmplChunk(const QString &wavPath, uint32_t sampleRate, SampleLoop loop);

// Adds the sound's loop, when it has one, to its WAV file written by WriteSoundWav.
Result writeLoopChunk(const SoundBank &bank, int index, const QString &wavPath);

// The first loop of the file's first "smpl" chunk, before or after its data; nothing when there
// is none or it is cut short.
std::optional<SampleLoop> readSmplLoop(QIODevice &file, qint64 size, const WavLayout &wav);

} // namespace sondrel
