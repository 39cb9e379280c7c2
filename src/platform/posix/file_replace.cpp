#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace sondrel::platform {

int replaceFile(const std::filesystem::path &from, const std::filesystem::path &to) {
    // rename() replaces an existing file atomically here; the folder flush makes it durable.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int flushFolder(const std::filesystem::path &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int flushed = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return flushed == EINVAL || flushed == ENOTSUP ? 0 : flushed;
}

} // namespace sondrel::platform
