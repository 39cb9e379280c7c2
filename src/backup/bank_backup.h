#pragma once

#include "common/app_state.h"
#include "settings/settings_store.h"

namespace sondrel {

// Sets BankBackupBase to the backup folder plus the open bank's name less its extension, when the
// game's backup folder holds both files of the pair; else empty. Does nothing with no bank open.
void FindBankBackup(AppState &state, const SettingsStore &settings);

// Whether the bank lies in the GTA or GTA2 backup folder, which the window refuses to open.
bool IsInBackupFolder(const QString &sdtPath, const SettingsStore &settings);

} // namespace sondrel
