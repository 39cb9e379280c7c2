#pragma once

#include <QString>

namespace sondrel {

// A temporary folder only this user can use, ending in a separator. The program's temporary files
// have fixed names, which in a shared /tmp other users could plant or read.
QString privateTempFolder();

} // namespace sondrel
