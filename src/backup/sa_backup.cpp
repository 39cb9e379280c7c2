/*
 * Backs up a San Andreas audio folder and recognises such backups again. saBackupCopy works out
 * the source and target of each file without touching the disk's contents, and the copy, the list
 * of names and the read-only step are built on its result. The copy checks its targets, asks once,
 * copies in one step and then makes the files read-only. The lookups accept a folder when
 * saAudioFolderOf does.
 */
#include "backup/sa_backup.h"

#include "backup/backup_texts.h"
#include "backup/bank_backup.h"
#include "common/paths.h"
#include "common/read_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The file's place in the backup, an earlier copy in another letter case replaced, never left
// beside.
QString placeIn(const QString &folder, const QString &name) {
    return findFileAnyCase(QDir(folder).filePath(name));
}

bool setReadOnly(const QString &path) {
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                               QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return QFile::setPermissions(path, QFile::permissions(path) & ~writeBits);
}

// A file that refuses gets its note and the remaining files are still tried.
void makeReadOnly(const QStringList &files, Notes &notes) {
    for (const QString &file : files)
        if (!setReadOnly(file))
            notes.push_back({MessageIcon::Exclamation, cannotMakeReadOnlyMessage(file)});
}

} // namespace

SaFolderCopy saBackupCopy(const SaFolder &folder, const QString &destination) {
    const QString root = QDir::fromNativeSeparators(destination);
    // An existing folder in another letter case, such as "Config", is used in place of a second
    // one.
    const QString config = findFolderAnyCase(QDir(root).filePath(u"CONFIG"_s));
    const QString sfx = findFolderAnyCase(QDir(root).filePath(u"SFX"_s));
    const auto inConfig = [&](const QString &path) {
        return placeIn(config, QFileInfo(path).fileName());
    };
    // The lookup file is kept apart from the rest. In the two lists, entry i of filesFrom goes to
    // entry i of filesTo, so they must be appended to together; the paks come first, then the two
    // other .dat files.
    SaFolderCopy copy{folder.lookupPath, {}, inConfig(folder.lookupPath), {}};
    for (const SaPak &pak : folder.paks) {
        copy.filesFrom.append(pak.path);
        copy.filesTo.append(placeIn(sfx, QFileInfo(pak.path).fileName()));
    }
    for (const QString &path : {folder.pakNamesPath, folder.slotsPath}) {
        copy.filesFrom.append(path);
        copy.filesTo.append(inConfig(path));
    }
    return copy;
}

QStringList saFolderFileNames(const SaFolder &folder) {
    // The folder serves as its own destination because only the source side of the result is used
    // here.
    const SaFolderCopy files = saBackupCopy(folder, folder.audioPath);
    QStringList names;
    for (const QString &path : QStringList{files.lookupFrom} + files.filesFrom)
        names.append(QFileInfo(path).fileName());
    return names;
}

ResultOf<QStringList> backupSaFolder(const SaFolder &folder, const QString &destination,
                                     Prompter &prompter, FileOps &ops, Notes &notes,
                                     const CopyProgress &progress) {
    const QString root = QDir::fromNativeSeparators(destination);
    // Canonical paths resolve links and "..", so the same folder reached another way is caught. A
    // destination not yet made has an empty canonical path and does not match an existing source.
    if (QFileInfo(root).canonicalFilePath() == QFileInfo(folder.audioPath).canonicalFilePath())
        return refusal(u"The backup cannot go into the folder it is made of."_s);
    const SaFolderCopy copy = saBackupCopy(folder, root);
    // These two targets stand for the two subfolders: the lookup file lies in CONFIG, and the
    // first of the other files in SFX when there are paks. The list is never empty, since two .dat
    // files are always added. mkpath also makes missing parent folders.
    for (const QString &to : {copy.lookupTo, copy.filesTo.front()})
        if (!QDir().mkpath(QFileInfo(to).path()))
            return refusal(cannotCreateFileMessage(to));
    const QStringList targets = QStringList{copy.lookupTo} + copy.filesTo;
    // The folder is copied whole or not at all: one question for a backup already there.
    if (QFileInfo(copy.lookupTo).isFile() &&
        prompter.question(MessageIcon::Question, replaceBackupFileQuestion(copy.lookupTo),
                          QuestionButtons::YesNo, Answer::No) != Answer::Yes)
        return cancelled();
    // Every target is checked before copying starts, so one read-only file refuses the whole
    // backup while nothing has been overwritten.
    for (const QString &to : targets)
        if (QFileInfo::exists(to) && isReadOnly(to))
            return refusal(backupFileReadOnlyMessage(to));

    BusyPointer busy(prompter);
    switch (copySaFolderFiles(copy, ops, progress)) {
    case CopyOutcome::Copied:
        break;
    case CopyOutcome::AccessDenied:
        return refusal(backupFileReadOnlyMessage(copy.lookupTo));
    case CopyOutcome::Failed:
        return refusal(cannotCreateFileMessage(copy.lookupTo));
    }
    QStringList names;
    for (const QString &to : targets)
        names.append(QFileInfo(to).fileName());
    // The copy stands even if a file stays writable: that adds a note and the names are still
    // returned.
    makeReadOnly(targets, notes);
    return names;
}

QString findSaBackup(const SettingsStore &settings) {
    const QString folder = settings.get(settings::BackupDirSA);
    // The folder is returned as stored, not as the audio folder found from it.
    return !folder.isEmpty() && saAudioFolderOf(folder) ? folder : QString();
}

ResultOf<QString> saBackupInNamedFolder(const QString &folder) {
    // As with a bank's backup, a good folder is accepted at once, and the checks after it only
    // choose which failure to report.
    if (saAudioFolderOf(folder))
        return folder;
    if (Result there = namedBackupFolderIsThere(folder); !there)
        return there.failure();
    return Failure{FailureKind::NotFound,
                   u"'"_s + QDir::toNativeSeparators(folder) +
                       u"' holds no backup of a San Andreas audio folder: it has no "_s +
                       QDir::toNativeSeparators(u"CONFIG/BankLkup.dat"_s) + u"."_s};
}

Notes makeSaBackupReadOnly(const SaFolder &backup) {
    const SaFolderCopy files = saBackupCopy(backup, backup.audioPath);
    Notes notes;
    // The backup was read as a folder of its own, so the source paths are the backup's files and
    // the target paths go unused.
    makeReadOnly(QStringList{files.lookupFrom} + files.filesFrom, notes);
    return notes;
}

} // namespace sondrel
