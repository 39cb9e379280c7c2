#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"
#include "settings/settings_store.h"

namespace sondrel {

// The bank's backup: the game's backup folder plus the bank's name less its extension, when that
// folder holds both files of the pair; else empty, as with no bank open.
QString FindBankBackup(const SoundBank &bank, const SettingsStore &settings);
// The same for a folder given, not the stored one.
QString findBackupIn(const QString &folder, const SoundBank &bank);
// The same for a folder the user names, which must hold the backup: a failure names the folder
// and says whether it is not there or holds no backup of the bank.
ResultOf<QString> backupInNamedFolder(const QString &folder, const SoundBank &bank);
// Fails, naming it, when a backup folder the user names is not there or is a file.
Result namedBackupFolderIsThere(const QString &folder);

// Whether the bank lies in the GTA or GTA2 backup folder, which the window refuses to open.
bool isInBackupFolder(const QString &sdtPath, const SettingsStore &settings);

} // namespace sondrel
