/*
 * Builds the wording as new strings and keeps no state, so the functions can be called in any
 * order. Texts that take a path turn its separators into the platform's own just for display; the
 * path is neither looked up nor checked. Showing the text, and choosing an icon for it, is left to
 * the caller.
 */
#include "common/messages.h"

#include <QDir>

namespace sondrel {

QString lineBreak() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QString fileErrorMessage() {
    return QStringLiteral("File error");
}

QString readOnlyMessage() {
    return QStringLiteral("The file is read-only");
}

QString cannotFindMessage(const QString &path) {
    // On Windows the path C:/GTA/bil.raw gives Cannot find 'C:\GTA\bil.raw'; elsewhere the path
    // stays as it is.
    return QStringLiteral("Cannot find '") + QDir::toNativeSeparators(path) + u'\'';
}

QString cannotReadMessage(const QString &path) {
    return QStringLiteral("Cannot read '") + QDir::toNativeSeparators(path) + u'\'';
}

QString backupRefusalMessage() {
    // Two breaks in a row leave an empty line between the refusal and the advice.
    return QStringLiteral("This file is a backup. You must open a file inside GTADATA\\AUDIO in "
                          "your GTA folder, or a file inside DATA\\AUDIO in you GTA2 folder.") +
           lineBreak() + lineBreak() +
           QStringLiteral("You can change where Sondrel looks for your backups by running the "
                          "appropriate Backup Wizard from the File menu.");
}

QString backupsNotFoundMessage() {
    return QStringLiteral("The backups for this file could not be found.");
}

QString bankBusyMessage(const QString &path) {
    return QStringLiteral("Another program is changing '") + QDir::toNativeSeparators(path) +
           QStringLiteral("'. Try again when it has finished.");
}

QString tempFolderRefusedMessage(const QString &path) {
    return QStringLiteral("Cannot use the temporary folder '") + QDir::toNativeSeparators(path) +
           QStringLiteral("': it cannot be made, or it does not belong to you alone. Sounds "
                          "cannot be played or dragged until it can be used.");
}

QString tempFolderMissingMessage(const QString &path) {
    return QStringLiteral("Cannot use the temporary folder '") + QDir::toNativeSeparators(path) +
           QStringLiteral("': it does not exist. Sounds cannot be played or dragged until it can "
                          "be used.");
}

} // namespace sondrel
