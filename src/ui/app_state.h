#pragma once

#include "audio/preview_overrides.h"
#include "store/bank_session.h"

#include <QString>

#include <random>

namespace sondrel {

// State shared by the window's commands; owned by the main window, which hands each core function
// the pieces it uses.
struct AppState {
    BankSession session;
    PreviewOverrides previewOverrides;
    bool LoopPlaying = false;
    bool ExternalEditing = false;
    QString TempFolder;
    QString PlayWavPath;
    QString EditWavPath;
    // Drawn from for the GTA2 pitch variation; seeded once per run.
    std::mt19937 random{std::random_device{}()};
};

} // namespace sondrel
