#pragma once

#include "bank/game_rules.h"
#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "common/result.h"
#include "edit/property_dialog_memory.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace sondrel {

// The pitch dialog's fields as the user left them.
struct PitchFields {
    bool constantSelected = true;
    QString constantText;
    QString scaleText;
    bool variationTicked = true;
};

// An accepted pitch change: one rate for every sound, or a percentage of each sound's rate (and,
// for GTA2 with scaleVariation, of its variation range).
struct PitchChange {
    bool constant = true;
    int32_t rate = 0;
    float percent = 100;
    bool scaleVariation = false;
};

// OK: the change, or the message that keeps the dialog open; a constant rate must suit the format
// (the selection's widest). The mode, percentage and tick are remembered even when the rate is
// then refused.
ResultOf<PitchChange> acceptPitch(const PitchFields &fields, PropertyDialogMemory &memory,
                                  const SampleFormat &format);

// The rate Play previews the first selected sound at; a silent failure ends the preview without a
// word.
ResultOf<int32_t> pitchPreviewRate(const PitchFields &fields, int32_t currentRate,
                                   const SampleFormat &format);

// Writes the new rates (and scaled variation ranges) of the sounds, in the order given, after the
// read-only question. A scaled rate a sound cannot play keeps its old one, with a note; a GTA2 rate
// not above the sound's variation range is asked about first (No changes nothing). onChanged
// follows each sound written.
ResultOf<Notes> applyPitch(SoundBank &bank, Prompter &prompter, const std::vector<int> &indexes,
                           const PitchChange &change, const std::function<void(int)> &onChanged);

} // namespace sondrel
