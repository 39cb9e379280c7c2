#pragma once

#include "common/result.h"
#include "platform/open_file.h"

#include <QString>

#include <functional>

namespace sondrel {

// An open plain file, closed when it goes out of scope.
using FileHandle = platform::OpenFile;

// The file steps of a bank change, each one operation on the disk. A step that fails says whether
// access was refused (read-only file, folder or file system) or anything else went wrong, with the
// message that fits.
//
// Every step first asks the fault hook, when one is set: a test makes the k-th step fail with the
// error the hook returns, or kills the process there, to prove a change is all or nothing.
class FileOps {
public:
    using Access = platform::OpenFile::Access;

    // Returns 0 to let the step run, or an errno value to fail it with.
    std::function<int()> faultHook;

    // CreateNew makes a file that must not exist yet, its owner's only until copyOwnership.
    ResultOf<FileHandle> open(const QString &path, Access access);
    // Reads exactly count bytes at position; a file that ends first is a failure.
    Result readAt(const FileHandle &file, qint64 position, char *bytes, qint64 count);
    Result writeAt(const FileHandle &file, qint64 position, const char *bytes, qint64 count);
    Result truncate(const FileHandle &file, qint64 size);
    // Makes the file size bytes long with its disk space allocated, so later writes cannot run out
    // of room.
    Result reserve(const FileHandle &file, qint64 size);
    // Flushes the file's data to the disk.
    Result sync(const FileHandle &file);
    // Gives the file the owner, group and mode of another, as far as the platform and the file
    // system allow.
    Result copyOwnership(const FileHandle &file, const QString &like);
    Result close(FileHandle &file);
    // Replaces to by from in one step.
    Result rename(const QString &from, const QString &to);
    // Removing a file that is not there is no failure.
    Result remove(const QString &path);
    // Makes the folder's entries (new, renamed and removed files) durable.
    Result syncFolder(const QString &folder);
    ResultOf<qint64> size(const FileHandle &file);
    // How many names the file has (hard links).
    ResultOf<int> links(const FileHandle &file);

private:
    Result step();
};

// The failure for an errno value: access refused for EACCES, EPERM and EROFS, else a file error.
Failure failureOfErrno(int error);

} // namespace sondrel
