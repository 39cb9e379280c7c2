#include "platform/open_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace sondrel::platform {

namespace {

int flagsOf(OpenFile::Access access) {
    switch (access) {
    case OpenFile::Access::Read:
        return O_RDONLY | O_NONBLOCK; // a FIFO must not hang the open
    case OpenFile::Access::ReadWrite:
        return O_RDWR | O_NONBLOCK;
    case OpenFile::Access::CreateNew:
        return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    return O_RDONLY;
}

} // namespace

int OpenFile::open(const std::filesystem::path &path, Access access) {
    close();
    const int fd = ::open(path.c_str(), flagsOf(access) | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return errno;
    handle = fd;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close();
        return error;
    }
    // Only plain files: a device or FIFO would block or never end.
    if (!S_ISREG(info.st_mode)) {
        close();
        return EINVAL;
    }
    if (access != Access::CreateNew)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return 0;
}

int OpenFile::readAt(std::int64_t position, char *bytes, std::int64_t count) const {
    while (count > 0) {
        const ssize_t got = pread(int(handle), bytes, size_t(count), off_t(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return EIO;
        bytes += got;
        position += got;
        count -= got;
    }
    return 0;
}

int OpenFile::writeAt(std::int64_t position, const char *bytes, std::int64_t count) const {
    while (count > 0) {
        const ssize_t put = pwrite(int(handle), bytes, size_t(count), off_t(position));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        if (put == 0)
            return EIO;
        bytes += put;
        position += put;
        count -= put;
    }
    return 0;
}

int OpenFile::truncate(std::int64_t size) const {
    return ftruncate(int(handle), off_t(size)) == 0 ? 0 : errno;
}

int OpenFile::reserve(std::int64_t size) const {
#ifdef __linux__
    return posix_fallocate(int(handle), 0, off_t(size));
#else
    return truncate(size);
#endif
}

int OpenFile::sync() const {
#ifdef __APPLE__
    const int synced = fcntl(int(handle), F_FULLFSYNC);
#elif defined(__linux__)
    // The data and whatever is needed to read it back (its size); not its times.
    const int synced = fdatasync(int(handle));
#else
    const int synced = fsync(int(handle));
#endif
    return synced == 0 ? 0 : errno;
}

int OpenFile::copyOwnership(const std::filesystem::path &like) const {
    struct stat info {};
    if (stat(like.c_str(), &info) != 0)
        return errno;
    const int fd = int(handle);
    // Only root may give a file away; anyone may keep the group when they belong to it.
    if (fchown(fd, info.st_uid, info.st_gid) != 0)
        (void)!fchown(fd, geteuid(), info.st_gid);
    if (fchmod(fd, info.st_mode & 07777) == 0)
        return 0;
    // A file system without modes (FAT through FUSE) keeps the one it has: no reason to refuse.
    return errno == ENOSYS || errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP ? 0 : errno;
}

int OpenFile::close() {
    if (handle == -1)
        return 0;
    return ::close(int(std::exchange(handle, -1))) == 0 ? 0 : errno;
}

std::int64_t OpenFile::size() const {
    struct stat info {};
    return fstat(int(handle), &info) == 0 ? std::int64_t(info.st_size) : -std::int64_t(errno);
}

int OpenFile::links() const {
    struct stat info {};
    return fstat(int(handle), &info) == 0 ? int(info.st_nlink) : -errno;
}

int removeFile(const std::filesystem::path &path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

} // namespace sondrel::platform
