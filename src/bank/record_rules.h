#pragma once

#include "bank/game_rules.h"
#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sondrel {

// Every rule about the values of a sound's record, each with its one text: the property dialogs,
// the command line, Import Folder and the change engine all judge a record by these.

// The fields of a record in the game's layout that do not decode (a value below -1), in the
// record's order; empty when every field does.
std::vector<RecordField> undecodedFields(const SdtRecord &record, GameKind kind);
// What is wrong with such a field: "loop start is -5, below -1, the only negative value a field
// may hold".
QString undecodedFieldText(const SdtRecord &record, GameKind kind, RecordField field);

// The bytes of one sample frame: the games play whole frames only.
int frameBytes(const SampleFormat &format);

// The data an import takes of a file's samples: the whole frames, as the games play them (the odd
// byte of a 16-bit sound and the half frame of a stereo one are dropped).
int64_t wholeFrames(int64_t length, const SampleFormat &format);

// Of the sounds, the format with the largest frame: a value every one of them can take.
SampleFormat widestFormatOf(const SoundBank &bank, const std::vector<int> &indexes);

// The highest rate a sound of the format may have: above it the byte rate of its WAV file would
// not fit in the header's 32 bits.
int32_t highestRate(const SampleFormat &format);

// A rate from 1 Hz to highestRate.
Result checkRate(int64_t rate, const SampleFormat &format);

// A GTA2 pitch variation range from 0 to below the sound's rate (when known), so that the game
// never plays below 0 Hz.
Result checkVariation(double range, std::optional<int64_t> rate);
bool variationFits(double range, int64_t rate);

// A loop start from 0 to the sound's length (when known) on a whole sample frame.
Result checkLoopStart(int64_t start, std::optional<int64_t> length, const SampleFormat &format);
// A loop end at a position (-1, the end of the sound, is no position): from the loop start to the
// length (when known), on a whole sample frame.
Result checkLoopEnd(int64_t end, int64_t start, std::optional<int64_t> length,
                    const SampleFormat &format);
// Both points of a loop: the start, then the end unless it is -1.
Result checkLoopPoints(int64_t start, int64_t end, std::optional<int64_t> length,
                       const SampleFormat &format);
// Within the sound: -1 as the end always is.
bool loopPointFits(int64_t point, int64_t length);

// After the sound's data or rate changed: a variation range the rate leaves no room for becomes
// 0, a loop start beyond the sound 0, and a loop end beyond it the end of the sound.
void keepWithinSound(SdtRecord &record, GameKind kind);

} // namespace sondrel
