#pragma once

#include "common/result.h"

#include <QString>

namespace sondrel {

// A temporary folder only this user can use, ending in a separator. The program's temporary files
// have fixed names, which in a shared /tmp other users could plant or read, so a folder that
// cannot be made or is not the user's own is refused, never replaced by a shared one.
ResultOf<QString> privateTempFolder();

} // namespace sondrel
