#pragma once

#include "bank/game_rules.h"
#include "bank/sound_bank.h"
#include "common/result.h"

#include <QByteArray>

#include <cstdint>

namespace sondrel {

// One sound's sample bytes as the bank stores them, with what is needed to read them.
struct SoundSamples {
    QByteArray bytes;
    SampleFormat format{16, 1};
    int32_t sampleRate = 0;

    int frameBytes() const { return format.channels * format.bits / 8; }
    int64_t frames() const { return bytes.size() / frameBytes(); }
};

// Reads length bytes from offset of the data file: those that exist, in whole frames.
ResultOf<SoundSamples> readSoundSamples(const QString &rawPath, int64_t offset, int64_t length,
                                        SampleFormat format, int32_t sampleRate);
// Reads only this sound's bytes from the bank's data file (a section past the file's end gives the
// bytes that exist). Fails with the data file's "Cannot find" or "File error" message.
ResultOf<SoundSamples> readSoundSamples(const SoundBank &bank, int index);

} // namespace sondrel
