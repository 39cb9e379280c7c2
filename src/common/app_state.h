#pragma once

#include "bank/sound_bank.h"

#include <QString>

// State shared by the window's commands; owned by the main window, built afresh by tests.
struct AppState {
    SoundBank bank;
    bool BackupWarningGiven = false;
    QString BankBackupBase;
    QString TempFolder;
    QString PlayWavPath;
    QString EditWavPath;
};
