#pragma once

#include "audio/playback.h"
#include "edit/loop_rules.h"
#include "edit/property_dialog_memory.h"
#include "ui/app_state.h"
#include "ui/window_prompter.h"

#include <functional>
#include <vector>

class QWidget;

namespace sondrel {

// What the Pitch, Pitch Variation Range and Loop Start/End Points commands use of the window.
struct PropertyCommandContext {
    AppState &state;
    PropertyDialogMemory &memory;
    Playback &playback;
    WindowPrompter &prompter;
    QWidget *window;
    // The selected sounds in list order; the first is the one the dialog shows and previews.
    std::vector<int> selected;
    // Refreshes a sound whose record was written.
    std::function<void(int)> soundChanged;
};

// Each opens its dialog over the window, previews through the player, and on OK writes the new
// values into the index file. The preview overrides are neutral again when it returns.
void changePitch(const PropertyCommandContext &context);
void changeVariation(const PropertyCommandContext &context);
void changeLoopPoints(const PropertyCommandContext &context);
// Writes loop points chosen without the dialog (by dragging the waveform's markers) as its OK
// does: the same checks and messages, then the same change of the selected sounds.
void writeLoopPoints(const PropertyCommandContext &context, const LoopChange &change);

} // namespace sondrel
