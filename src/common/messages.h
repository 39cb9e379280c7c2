#pragma once

#include <QString>

// Texts shown by more than one command.

namespace sondrel {

// The platform's line break inside multi-line messages.
QString LineBreak();

QString FileErrorMessage();
QString ReadOnlyMessage();
QString CannotFindMessage(const QString &path);
QString CannotReadMessage(const QString &path);
QString BackupRefusalMessage();

} // namespace sondrel
