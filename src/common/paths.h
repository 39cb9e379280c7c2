#pragma once

#include <QString>

namespace sondrel {

// The folder part of a path, including its last separator; empty when there is none.
QString FolderOf(const QString &path);

// Removes a plain file if it is there; never fails and reports nothing.
void DeleteIfExists(const QString &path);

// The plain file in path's folder whose name equals path's name in any letter case, the exact
// name first; path itself when there is none. Real installs mix cases (bil.raw beside STE.RAW).
QString findFileAnyCase(const QString &path);
// The same for a folder.
QString findFolderAnyCase(const QString &path);

} // namespace sondrel
