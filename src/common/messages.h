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

} // namespace sondrel
