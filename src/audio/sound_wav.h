#pragma once

#include "audio/preview_overrides.h"
#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

#include <random>

namespace sondrel {

// What a sound's WAV file is made of: its header, then length bytes of the data file from start.
struct SoundWavLayout {
    QByteArray header;
    int64_t start = 0;
    int64_t length = 0;
};

// Lays out the WAV file of the sound at index for a data file of rawSize bytes; a section that
// runs past the data file holds the bytes that exist.
ResultOf<SoundWavLayout> soundWavLayout(const SoundBank &bank,
                                        const PreviewOverrides &previewOverrides,
                                        std::mt19937 &random, int index, const QString &sdtPath,
                                        bool loopSection, bool randomPitch, int64_t rawSize);

// Writes the sound at index of the bank as a WAV file: the whole sound or its loop section (GTA2,
// GTA3), at the rate the preview overrides or the GTA2 pitch variation (drawn from random) give.
// The data come from the data file beside sdtPath. The output is replaced, never appended to. Ok
// when the whole file was written.
Result WriteSoundWav(const SoundBank &bank, const PreviewOverrides &previewOverrides,
                     std::mt19937 &random, const QString &outputPath, int index,
                     const QString &sdtPath, bool loopSection, bool randomPitch);

} // namespace sondrel
