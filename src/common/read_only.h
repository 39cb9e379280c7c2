#pragma once

#include <QString>

namespace sondrel {

// A file is read-only when its owner's write bit is off or the current user may not write it.
bool isReadOnly(const QString &path);

// Gives the owner write permission; false when that is not allowed.
bool makeWritable(const QString &path);

} // namespace sondrel
