#pragma once

#include <QString>

// Texts shown by more than one command.

namespace sondrel {

// The platform's line break inside multi-line messages.
QString lineBreak();

QString fileErrorMessage();
QString readOnlyMessage();
QString cannotFindMessage(const QString &path);
QString cannotReadMessage(const QString &path);
QString backupRefusalMessage();
// The bank has no backup to compare with or take sounds from.
QString backupsNotFoundMessage();
// Another program holds the bank's lock for longer than a change may wait.
QString bankBusyMessage(const QString &path);
// The private temporary folder cannot be made, or someone else holds its name.
QString tempFolderRefusedMessage(const QString &path);
// The folder the environment names for temporary files is not there.
QString tempFolderMissingMessage(const QString &path);

} // namespace sondrel
