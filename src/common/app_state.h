#pragma once

#include "audio/preview_overrides.h"
#include "bank/sound_bank.h"

#include <QString>

#include <random>

namespace sondrel {

// State shared by the window's commands; owned by the main window, built afresh by tests.
struct AppState {
    SoundBank bank;
    PreviewOverrides previewOverrides;
    bool LoopPlaying = false;
    bool ExternalEditing = false;
    bool BackupWarningGiven = false;
    bool ReplaceAborted = false;
    QString BankBackupBase;
    QString TempFolder;
    QString PlayWavPath;
    QString EditWavPath;
    // Drawn from for the GTA2 pitch variation; seeded once per run.
    std::mt19937 random{std::random_device{}()};
};

} // namespace sondrel
