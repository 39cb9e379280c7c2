#pragma once

#include <QString>
#include <QStringList>

namespace sondrel {

// count descriptions from the file, one line per sound; a missing file, a missing line or an
// empty line gives the default.
QStringList readDescriptions(const QString &path, int count);

} // namespace sondrel
