#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/prompter.h"
#include "common/result.h"
#include "settings/settings_store.h"
#include "store/bank_pair_copy.h"

#include <QString>
#include <QStringList>

namespace sondrel {

// A San Andreas folder's backup: the folder's paks and three .dat files copied into a folder laid
// out as the game's audio folder (CONFIG and SFX), so the backup opens as a folder itself.

// Where the backup of folder goes in destination, file by file.
SaFolderCopy saBackupCopy(const SaFolder &folder, const QString &destination);

// The names of the files a backup of the folder holds, as backupSaFolder names them.
QStringList saFolderFileNames(const SaFolder &folder);

// Copies the folder into destination in one all-or-nothing step of the bank store, after one
// question when a backup is there already, and makes the copies read-only. Returns the names of
// the files copied; notes say which copies are not read-only. Nothing is copied on a No, into a
// read-only backup, or when a copy fails (the message names the file).
ResultOf<QStringList> backupSaFolder(const SaFolder &folder, const QString &destination,
                                     Prompter &prompter, FileOps &ops, Notes &notes,
                                     const CopyProgress &progress = {});

// The registered San Andreas backup folder when it holds one; else empty.
QString findSaBackup(const SettingsStore &settings);
// A backup folder the user names, when it is laid out as an audio folder; a failure names the
// folder and says whether it is not there or is not such a backup.
ResultOf<QString> saBackupInNamedFolder(const QString &folder);

// Makes the files of a backup made before read-only; a note for each that stays writable.
Notes makeSaBackupReadOnly(const SaFolder &backup);

} // namespace sondrel
