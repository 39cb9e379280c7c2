#include "common/messages.h"

#include <QDir>

namespace sondrel {

QString LineBreak() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QString FileErrorMessage() {
    return QStringLiteral("File error");
}

QString ReadOnlyMessage() {
    return QStringLiteral("The file is read-only");
}

QString CannotFindMessage(const QString &path) {
    return QStringLiteral("Cannot find '") + QDir::toNativeSeparators(path) + u'\'';
}

QString CannotReadMessage(const QString &path) {
    return QStringLiteral("Cannot read '") + QDir::toNativeSeparators(path) + u'\'';
}

QString BackupRefusalMessage() {
    return QStringLiteral("This file is a backup. You must open a file inside GTADATA\\AUDIO in "
                          "your GTA folder, or a file inside DATA\\AUDIO in you GTA2 folder.") +
           LineBreak() + LineBreak() +
           QStringLiteral("You can change where Sondrel looks for your backups by running the "
                          "appropriate Backup Wizard from the File menu.");
}

} // namespace sondrel
