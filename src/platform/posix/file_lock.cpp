#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace sondrel::platform {

namespace {

int openForLock(const std::filesystem::path &file, int access) {
    // Non-blocking: a FIFO put in the file's place must not hang the open.
    const int fd = ::open(file.c_str(), access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -errno;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -EINVAL;
    }
    return fd;
}

} // namespace

FileLock::Status FileLock::tryLock(const std::filesystem::path &file) {
    unlock();
    // flock belongs to the open file description: closing another descriptor of the same file
    // elsewhere in the program does not drop it, as it would a POSIX record lock.
    for (const int access : {O_RDONLY, O_RDWR}) {
        const int fd = openForLock(file, access);
        if (fd < 0) {
            lastError = -fd;
            return Status::Failed;
        }
        int locked = 0;
        do
            locked = flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked == 0) {
            handle = fd;
            return Status::Locked;
        }
        lastError = errno;
        ::close(fd);
        if (lastError == EWOULDBLOCK)
            return Status::Busy;
        // Network file systems lock only files open for writing.
        if (lastError != EBADF)
            break;
    }
    return Status::Failed;
}

void FileLock::unlock() {
    if (handle >= 0)
        ::close(int(std::exchange(handle, -1)));
}

bool FileLock::locked() const {
    return handle >= 0;
}

} // namespace sondrel::platform
