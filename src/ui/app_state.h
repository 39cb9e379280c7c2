#pragma once

#include "audio/preview_overrides.h"
#include "bank/sound_bank.h"
#include "store/change_session.h"

#include <QString>

#include <random>

namespace sondrel {

// State shared by the window's commands; owned by the main window, which hands each core function
// the pieces it uses.
struct AppState {
    SoundBank bank;
    PreviewOverrides previewOverrides;
    ChangeSession changes;
    bool LoopPlaying = false;
    bool ExternalEditing = false;
    QString TempFolder;
    QString PlayWavPath;
    QString EditWavPath;
    // Drawn from for the GTA2 pitch variation; seeded once per run.
    std::mt19937 random{std::random_device{}()};
};

} // namespace sondrel
