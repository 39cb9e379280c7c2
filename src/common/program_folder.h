#pragma once

#include <QString>

namespace sondrel {

// The folder holding the ReadMe and the description files: the executable's own folder, or,
// for an installed program, its data folder under share.
QString programDataFolder(const QString &executableFolder);

} // namespace sondrel
