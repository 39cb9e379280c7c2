#pragma once

#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "common/result.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace sondrel {

// The loop dialog's fields as the user left them.
struct LoopFields {
    QString startText;
    bool endOfSound = true;
    QString endText;
};

// Loop points counted in bytes from the start of a sound's data; an end of -1 is its end.
struct LoopChange {
    int32_t start = 0;
    int32_t end = -1;
};

// Only GTA2 and GTA3 records carry loop points.
Result loopPointsAllowed(GameKind kind);

// OK: the new points, or the message that keeps the dialog open. The sizes are tested only when
// one sound is selected (firstSize is that sound's); the points must lie on whole frames of the
// format (the selection's widest).
ResultOf<LoopChange> acceptLoopPoints(const LoopFields &fields, int selectedCount,
                                      int32_t firstSize, const SampleFormat &format);

// The points Play Sound and Play Loop preview the sound with; a silent failure ends the preview
// without a word.
ResultOf<LoopChange> loopPreviewPoints(const LoopFields &fields, int32_t size,
                                       const SampleFormat &format);

// Writes the points of the sounds in the order given, after the read-only question; a point beyond
// a sound's size keeps its old value, with a note naming the sound (a refused start keeps the end
// too). onChanged follows each sound written.
ResultOf<Notes> applyLoopPoints(SoundBank &bank, Prompter &prompter,
                                const std::vector<int> &indexes, const LoopChange &change,
                                const std::function<void(int)> &onChanged);

} // namespace sondrel
