#include "common/paths.h"

#include "common/read_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sondrel {

QString FolderOf(const QString &path) {
#ifdef Q_OS_WIN
    const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    const qsizetype last = path.lastIndexOf(u'/');
#endif
    return last < 0 ? QString() : path.left(last + 1);
}

void DeleteIfExists(const QString &path) {
    const QFileInfo info(path);
    if (info.isFile() && !info.isHidden() && !isReadOnly(path))
        QFile::remove(path);
}

namespace {

QString findAnyCase(const QString &path, QDir::Filters kind, bool exact) {
    if (exact)
        return path;
    const QFileInfo info(path);
    const QDir folder = info.dir();
    // Names are compared, not used as a wildcard pattern, so "[" or "*" match only themselves.
    for (const QString &name : folder.entryList(kind | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return path;
}

} // namespace

QString findFileAnyCase(const QString &path) {
    return findAnyCase(path, QDir::Files, QFileInfo(path).isFile());
}

QString findFolderAnyCase(const QString &path) {
    return findAnyCase(path, QDir::Dirs, QFileInfo(path).isDir());
}

} // namespace sondrel
