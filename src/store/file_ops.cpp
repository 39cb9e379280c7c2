/*
 * Wraps the POSIX file calls so that each reports success or a Failure in place of errno. The
 * steps that open, read, write or change files first go through step(), which may fail them before
 * the system is called; size and links skip it. FileHandle owns the descriptor that open returns
 * and the other calls borrow, until close takes it or the destructor runs.
 */
#include "store/file_ops.h"

#include "common/filesystem_path.h"
#include "common/messages.h"
#include "platform/file_replace.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sondrel {

namespace {

// The bytes are a temporary in the calls below, so constData() holds only until the calling
// expression ends.
QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

// Must directly follow the failed call, as a later library call may overwrite errno.
Result lastError() {
    return failureOfErrno(errno);
}

} // namespace

Failure failureOfErrno(int error) {
    if (error == EACCES || error == EPERM || error == EROFS)
        return {FailureKind::AccessDenied, readOnlyMessage()};
    return {FailureKind::Failed, fileErrorMessage()};
}

// An error from this close goes unseen, so code that must know whether its writes held calls
// FileOps::close first.
FileHandle::~FileHandle() {
    if (fd >= 0)
        ::close(fd);
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept {
    // A self-move would otherwise close the descriptor it is meant to keep.
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

Result FileOps::step() {
    if (!faultHook)
        return {};
    const int error = faultHook();
    return error == 0 ? Result() : Result(failureOfErrno(error));
}

ResultOf<FileHandle> FileOps::open(const QString &path, Access access) {
    if (Result r = step(); !r)
        return r.failure();
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::Read:
        flags |= O_RDONLY | O_NONBLOCK; // a FIFO must not hang the open
        break;
    case Access::ReadWrite:
        flags |= O_RDWR | O_NONBLOCK;
        break;
    case Access::CreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
        break;
    }
    // Owned from here on, so the early returns below also close it. The mode counts only for
    // CreateNew, which sets O_CREAT.
    FileHandle file(::open(native(path).constData(), flags, 0600));
    if (!file.isOpen())
        return lastError().failure();
    struct stat info {};
    if (fstat(file.descriptor(), &info) != 0)
        return lastError().failure();
    // Only plain files: a device or FIFO would block or never end.
    if (!S_ISREG(info.st_mode))
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    // O_NONBLOCK was wanted only for the open itself and is cleared once the file is known to be
    // regular.
    if (access != Access::CreateNew) {
        const int status = fcntl(file.descriptor(), F_GETFL);
        fcntl(file.descriptor(), F_SETFL, status & ~O_NONBLOCK);
    }
    return file;
}

Result FileOps::readAt(const FileHandle &file, qint64 position, char *bytes, qint64 count) {
    if (Result r = step(); !r)
        return r;
    // pread may return less than asked: of 1000 bytes 600 may come first, and the next turn asks
    // for 400 at position + 600.
    while (count > 0) {
        const ssize_t got = pread(file.descriptor(), bytes, size_t(count), off_t(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return lastError();
        if (got == 0)
            return Result::fail(FailureKind::Failed, fileErrorMessage());
        bytes += got;
        position += got;
        count -= got;
    }
    return {};
}

Result FileOps::writeAt(const FileHandle &file, qint64 position, const char *bytes, qint64 count) {
    if (Result r = step(); !r)
        return r;
    while (count > 0) {
        const ssize_t put = pwrite(file.descriptor(), bytes, size_t(count), off_t(position));
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since a turn without progress could repeat forever.
        if (put <= 0)
            return lastError();
        bytes += put;
        position += put;
        count -= put;
    }
    return {};
}

Result FileOps::truncate(const FileHandle &file, qint64 size) {
    if (Result r = step(); !r)
        return r;
    return ftruncate(file.descriptor(), off_t(size)) == 0 ? Result() : lastError();
}

Result FileOps::reserve(const FileHandle &file, qint64 size) {
    if (Result r = step(); !r)
        return r;
#ifdef Q_OS_LINUX
    // posix_fallocate returns its error and does not set errno, so lastError() would not do here.
    const int error = posix_fallocate(file.descriptor(), 0, off_t(size));
    return error == 0 ? Result() : Result(failureOfErrno(error));
#else
    return ftruncate(file.descriptor(), off_t(size)) == 0 ? Result() : lastError();
#endif
}

Result FileOps::sync(const FileHandle &file) {
    if (Result r = step(); !r)
        return r;
#ifdef Q_OS_MACOS
    // On macOS fsync may leave data in the drive's own cache; F_FULLFSYNC asks the drive to write
    // it out.
    const int synced = fcntl(file.descriptor(), F_FULLFSYNC);
#elif defined(Q_OS_LINUX)
    // The data and whatever is needed to read it back (its size); not its times.
    const int synced = fdatasync(file.descriptor());
#else
    const int synced = fsync(file.descriptor());
#endif
    return synced == 0 ? Result() : lastError();
}

// The owner is set before the mode because changing the owner can clear the set-user-ID and
// set-group-ID bits.
Result FileOps::copyOwnership(const FileHandle &file, const QString &like) {
    if (Result r = step(); !r)
        return r;
    struct stat info {};
    if (stat(native(like).constData(), &info) != 0)
        return lastError();
    // Only root may give a file away; anyone may keep the group when they belong to it.
    if (fchown(file.descriptor(), info.st_uid, info.st_gid) != 0)
        (void)!fchown(file.descriptor(), geteuid(), info.st_gid);
    // The mask drops the file type: 0100644 becomes 0644.
    if (fchmod(file.descriptor(), info.st_mode & 07777) == 0)
        return {};
    // A file system without modes (FAT through FUSE) keeps the one it has: no reason to refuse.
    return errno == ENOSYS || errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP
               ? Result()
               : lastError();
}

Result FileOps::close(FileHandle &file) {
    if (Result r = step(); !r)
        return r;
    // release() empties the handle first, so the destructor cannot close the same number again,
    // which might by then belong to another file.
    return ::close(file.release()) == 0 ? Result() : lastError();
}

Result FileOps::rename(const QString &from, const QString &to) {
    if (Result r = step(); !r)
        return r;
    const int error = platform::replaceFile(toFilesystemPath(from), toFilesystemPath(to));
    return error == 0 ? Result() : Result(failureOfErrno(error));
}

Result FileOps::remove(const QString &path) {
    if (Result r = step(); !r)
        return r;
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT ? Result() : lastError();
}

Result FileOps::syncFolder(const QString &folder) {
    if (Result r = step(); !r)
        return r;
    const int error = platform::flushFolder(toFilesystemPath(folder));
    return error == 0 ? Result() : Result(failureOfErrno(error));
}

ResultOf<int> FileOps::links(const FileHandle &file) {
    struct stat info {};
    if (fstat(file.descriptor(), &info) != 0)
        return lastError().failure();
    return int(info.st_nlink);
}

// Asks the open descriptor, so a path renamed or replaced meanwhile does not matter.
ResultOf<qint64> FileOps::size(const FileHandle &file) {
    struct stat info {};
    if (fstat(file.descriptor(), &info) != 0)
        return lastError().failure();
    return qint64(info.st_size);
}

} // namespace sondrel
