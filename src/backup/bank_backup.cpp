#include "backup/bank_backup.h"

#include "common/paths.h"
#include "settings/settings_keys.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A stored folder in the program's form, with its trailing separator.
QString folderSetting(const SettingsStore &settings, const QString &key) {
    const QString stored = settings.get(Settings::Options, key);
    if (stored.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(stored));
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString backupKeyOf(GameKind kind) {
    switch (kind) {
    case GameKind::Gta:
        return Settings::BackupDir;
    case GameKind::Gta2:
        return Settings::BackupDir2;
    default:
        return Settings::BackupDir3;
    }
}

} // namespace

QString FindBankBackup(const SoundBank &bank, const SettingsStore &settings) {
    if (!bank.isOpen())
        return {};
    const QString folder = folderSetting(settings, backupKeyOf(bank.kind));
    if (folder.isEmpty())
        return {};
    const QString base = folder + withoutExtension(bank.sdtTitle);
    if (QFileInfo(findFileAnyCase(base + u".raw"_s)).isFile() &&
        QFileInfo(findFileAnyCase(base + u".sdt"_s)).isFile())
        return base;
    return {};
}

bool isInBackupFolder(const QString &sdtPath, const SettingsStore &settings) {
    const QString folder = FolderOf(QDir::cleanPath(QDir::fromNativeSeparators(sdtPath)));
    for (const QString &key : {Settings::BackupDir, Settings::BackupDir2}) {
        const QString backup = folderSetting(settings, key);
        if (!backup.isEmpty() && folder == backup)
            return true;
    }
    return false;
}

} // namespace sondrel
