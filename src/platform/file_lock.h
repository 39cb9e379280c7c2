#pragma once

#include <cstdint>
#include <filesystem>

namespace sondrel::platform {

// An exclusive lock on an existing file, held by an open handle of this process and released by
// the system when the handle closes or the process ends, however it ends: nothing left on the
// disk can keep it. Every program and every user that opens the same file meets the same lock,
// and taking it writes nothing.
class FileLock {
public:
    enum class Status { Locked, Busy, Failed };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // One try, without waiting. On Failed, error() holds the errno value.
    Status tryLock(const std::filesystem::path &file);
    void unlock();
    bool locked() const;
    int error() const { return lastError; }

private:
    std::intptr_t handle = -1;
    int lastError = 0;
};

} // namespace sondrel::platform
