/*
 * Fills the whole stamp from a single stat call, which follows links, so a link is stamped as its
 * target.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace sondrel::platform {

namespace {

std::int64_t nanoseconds(const timespec &time) {
    // A time of 2 s and 5 ns becomes 2000000005.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

FileStamp fileStamp(const std::filesystem::path &file) {
    struct stat info {};
    // A missing path and a folder both give the default stamp, so they compare equal.
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
#ifdef __APPLE__
    const timespec &written = info.st_mtimespec;
    const timespec &changed = info.st_ctimespec;
#else
    const timespec &written = info.st_mtim;
    const timespec &changed = info.st_ctim;
#endif
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
            nanoseconds(written), nanoseconds(changed)};
}

} // namespace sondrel::platform
