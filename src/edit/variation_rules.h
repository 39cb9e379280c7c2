#pragma once

#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "common/result.h"
#include "edit/property_dialog_memory.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace sondrel {

// The variation dialog's fields as the user left them.
struct VariationFields {
    bool constantSelected = true;
    QString constantText;
    QString scaleText;
};

// An accepted change of GTA2 pitch variation ranges: one range for every sound, or a percentage
// of each sound's range.
struct VariationChange {
    bool constant = true;
    int32_t range = 0;
    float percent = 100;
};

// The sound the dialog opened on, and how many sounds are selected.
struct VariationTarget {
    int selectedCount = 1;
    int32_t rate = 0;
    int32_t range = 0;
};

enum class VariationPreview { Lowest, Mean, Highest };

// Only GTA2 records carry a pitch variation range.
Result variationAllowed(GameKind kind);

// OK: the change, or the message that keeps the dialog open. The mode and percentage are
// remembered once the range has passed the size test, even when it is then refused.
ResultOf<VariationChange> acceptVariation(const VariationFields &fields,
                                          const VariationTarget &target,
                                          PropertyDialogMemory &memory);

// The offset from the sound's rate that a Play button previews at; a silent failure ends the
// preview without a word.
ResultOf<int32_t> variationPreviewOffset(const VariationFields &fields,
                                         const VariationTarget &target, VariationPreview which);

// Writes the new ranges of the sounds in the order given, after the read-only question; a sound
// whose new range would reach its rate keeps its range, with a note naming it. onChanged follows
// each sound written.
ResultOf<Notes> applyVariation(SoundBank &bank, Prompter &prompter, const std::vector<int> &indexes,
                               const VariationChange &change,
                               const std::function<void(int)> &onChanged);

} // namespace sondrel
