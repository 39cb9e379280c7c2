/*
 * Looks up a bank's backup as a base path: the folder plus the bank's title less its extension, to
 * which ".sdt" or ".raw" is then added. findBackupIn does the lookup for a folder from the
 * settings as well as for one the user names. The two routes differ on a miss: the first gives an
 * empty string, the second a Failure that tells why. A separate check compares a bank's own folder
 * with the stored backup folders.
 */
#include "backup/bank_backup.h"

#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A stored folder in the program's form, with its trailing separator.
QString folderSetting(const SettingsStore &settings, const settings::Key &key) {
    const QString stored = settings.get(key);
    if (stored.isEmpty())
        return {};
    // cleanPath drops a trailing separator except on a root, so it is put back where missing:
    // "D:/Backup/" and "D:/Backup" both give "D:/Backup/", while "D:/" stays as it is.
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(stored));
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// An ordinary file, found whatever its letter case; hidden files and folders are not.
bool isPlainFile(const QString &path) {
    const QFileInfo info(findFileAnyCase(path));
    return info.isFile() && !info.isHidden();
}

} // namespace

QString findBackupIn(const QString &folder, const SoundBank &bank) {
    // Without the test for an empty folder the base would become "/" plus the name, a search in
    // the root of the drive.
    if (!bank.isOpen() || folder.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    QString base = (clean.endsWith(u'/') ? clean : clean + u'/') + withoutExtension(bank.sdtTitle);
    // The files are found in any letter case, but the base returned keeps the case of the bank's
    // title, so whoever opens the pair must look it up the same way.
    if (isPlainFile(base + u".raw"_s) && isPlainFile(base + u".sdt"_s))
        return base;
    return {};
}

Result namedBackupFolderIsThere(const QString &folder) {
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    // Existence is tested first, because isDir() is also false for a path that is not there.
    if (!info.exists())
        return Result::fail(FailureKind::NotFound, u"Cannot find the backup folder '"_s + shown +
                                                       u"': it is not there."_s);
    if (!info.isDir())
        return Result::fail(FailureKind::Invalid,
                            u"'"_s + shown + u"' is not a backup folder: it is a file."_s);
    return {};
}

ResultOf<QString> backupInNamedFolder(const QString &folder, const SoundBank &bank) {
    QString base = findBackupIn(folder, bank);
    if (!base.isEmpty())
        return base;
    // The folder itself is examined only after the lookup failed, to choose the more exact
    // message.
    if (Result there = namedBackupFolderIsThere(folder); !there)
        return there.failure();
    const QString name = withoutExtension(bank.sdtTitle);
    return Failure{FailureKind::NotFound, u"'"_s + QDir::toNativeSeparators(folder) +
                                              u"' holds no backup of '"_s + bank.sdtTitle +
                                              u"': "_s + name + u".sdt and "_s + name +
                                              u".raw are not both in it."_s};
}

QString FindBankBackup(const SoundBank &bank, const SettingsStore &settings) {
    return bank.isOpen() ? findBackupIn(settings.get(settings::backupDirOf(bank.kind)), bank)
                         : QString();
}

bool isInBackupFolder(const QString &sdtPath, const SettingsStore &settings) {
    const QString folder = FolderOf(QDir::cleanPath(QDir::fromNativeSeparators(sdtPath)));
    for (const settings::Key *key : {&settings::BackupDir, &settings::BackupDir2}) {
        const QString backup = folderSetting(settings, *key);
        // An unset folder is skipped, so it can match nothing. The match is on the bank's
        // immediate folder: with "D:/Backup/" stored, a bank in "D:/Backup/Old/" does not count.
        if (!backup.isEmpty() && folder == backup)
            return true;
    }
    return false;
}

} // namespace sondrel
