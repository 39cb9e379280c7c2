#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// Reads the San Andreas folder that path names (see readSaFolder), after finishing or undoing a
// change another program left unfinished in it.
ResultOf<SaFolder> openSaFolder(const QString &path);

} // namespace sondrel
