/*
 * Converts a bank record's loop points from byte positions within the sound to sample frames.
 */
#include "audio/sound_loop.h"

#include <algorithm>

namespace sondrel {

std::optional<SampleLoop> loopFramesOf(const SoundBank &bank, int index) {
    // The kind must have a LoopStart field before the loop fields are read.
    if (index < 0 || index >= bank.count() || !fieldPositionOf(bank.kind, RecordField::LoopStart))
        return std::nullopt;
    const SdtRecord &record = bank.records[index];
    const SampleFormat format = SampleFormatOf(bank.kind, bank.sdtTitle, index);
    const int frameBytes = format.channels * format.bits / 8;
    const int64_t length = readField(record, bank.kind, RecordField::Length);
    const int64_t start = readField(record, bank.kind, RecordField::LoopStart);
    const int64_t end = readField(record, bank.kind, RecordField::LoopEnd);
    // For 16-bit mono, start 100, end -1 and length 1000 give frames 50 to 500; an end past the
    // length is cut to it.
    const SampleLoop loop{start / frameBytes,
                          (end == -1 ? length : std::min(end, length)) / frameBytes};
    if (loop.start < 0 || loop.end <= loop.start)
        return std::nullopt;
    return loop;
}

} // namespace sondrel
