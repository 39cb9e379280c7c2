#include "settings/setting_keys.h"

namespace sondrel::settings {

const Key &BackupDirOf(GameKind game) {
    switch (game) {
    case GameKind::Gta:
        return BackupDir;
    case GameKind::Gta2:
        return BackupDir2;
    default:
        return BackupDir3;
    }
}

const Key &RunWizardOf(GameKind game) {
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
