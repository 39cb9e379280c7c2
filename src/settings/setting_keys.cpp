/*
 * Picks a game's own key from the settings table. The references point to constants of static
 * lifetime, so callers may keep them. Any kind but Gta and Gta2 gets the third key.
 */
#include "settings/setting_keys.h"

namespace sondrel::settings {

const Key &backupDirOf(GameKind game) {
    switch (game) {
    case GameKind::Gta:
        return BackupDir;
    case GameKind::Gta2:
        return BackupDir2;
    default:
        return BackupDir3;
    }
}

const Key &runWizardOf(GameKind game) {
    switch (game) {
    case GameKind::Gta:
        return RunWizard;
    case GameKind::Gta2:
        return RunWizard2;
    default:
        return RunWizard3;
    }
}

} // namespace sondrel::settings
