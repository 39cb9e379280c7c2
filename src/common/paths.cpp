#include "common/paths.h"

#include "common/filesystem_path.h"
#include "common/read_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace sondrel {

QString FolderOf(const QString &path) {
#ifdef Q_OS_WIN
    const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    const qsizetype last = path.lastIndexOf(u'/');
#endif
    // The separator is kept, so "a/b.wav" gives "a/" and a file name can be appended directly; a
    // bare "b.wav" gives an empty string.
    return last < 0 ? QString() : path.left(last + 1);
}

void DeleteIfExists(const QString &path) {
    const QFileInfo info(path);
    // Folders, hidden files and read-only files are left alone, and a failed removal is not
    // reported.
    if (info.isFile() && !info.isHidden() && !isReadOnly(path))
        QFile::remove(path);
}

namespace {

enum class Kind { File, Folder };

// One pass over the folder with the standard library: Qt's listing examines and sorts every
// entry, and every bank that opens looks for its description file so.
QString findAnyCase(const QString &path, Kind kind, bool exact) {
    if (exact)
        return path;
    const QFileInfo info(path);
    const QString wanted = info.fileName();
    QString found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(toFilesystemPath(info.path()), error), end;
         !error && entry != end; entry.increment(error)) {
        // Names are compared, not used as a wildcard pattern, so "[" or "*" match only themselves.
        const QString name = fromFilesystemPath(entry->path().filename());
        if (name.compare(wanted, Qt::CaseInsensitive) != 0 || name.startsWith(u'.'))
            continue;
        std::error_code notThere;
        const bool ofKind =
            kind == Kind::File ? entry->is_regular_file(notThere) : entry->is_directory(notThere);
        // The first by name, as a sorted listing gives it, when several differ only in case.
        if (ofKind && (found.isEmpty() || name < found))
            found = name;
    }
    return found.isEmpty() ? path : info.dir().filePath(found);
}

} // namespace

QString findFileAnyCase(const QString &path) {
    return findAnyCase(path, Kind::File, QFileInfo(path).isFile());
}

QString findFolderAnyCase(const QString &path) {
    return findAnyCase(path, Kind::Folder, QFileInfo(path).isDir());
}

} // namespace sondrel
