#pragma once

#include <QString>

namespace sondrel {

// The plain file in path's folder whose name equals path's name in any letter case, the exact
// name first; path itself when there is none. Real installs mix cases (bil.raw beside STE.RAW).
QString FindFileAnyCase(const QString &path);

} // namespace sondrel
