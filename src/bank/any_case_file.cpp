#include "bank/any_case_file.h"

#include <QDir>
#include <QFileInfo>

namespace sondrel {

QString FindFileAnyCase(const QString &path) {
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    const QDir folder = info.dir();
    // Names are compared, not used as a wildcard pattern, so "[" or "*" match only themselves.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return path;
}

} // namespace sondrel
