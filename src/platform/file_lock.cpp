// What a lock's handle does the same on every system: unlocked when it goes, moved whole.
#include "platform/file_lock.h"

#include <utility>

namespace sondrel::platform {

FileLock::~FileLock() {
    unlock();
}

FileLock::FileLock(FileLock &&other) noexcept
    : handle(std::exchange(other.handle, -1)), lastError(other.lastError) {}

FileLock &FileLock::operator=(FileLock &&other) noexcept {
    if (this != &other) {
        unlock();
        handle = std::exchange(other.handle, -1);
        lastError = other.lastError;
    }
    return *this;
}

} // namespace sondrel::platform
