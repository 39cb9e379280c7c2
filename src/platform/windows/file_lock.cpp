#include "platform/file_lock.h"

#include "platform/windows/windows_error.h"

#include <utility>

namespace sondrel::platform {

namespace {

// Windows locks are mandatory: the locked byte lies far past the end of any bank file, so
// reading the file is never refused while it is held.
constexpr DWORD LockedByteHigh = 0x7fffffff;

HANDLE handleOf(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

} // namespace

FileLock::Status FileLock::tryLock(const std::filesystem::path &file) {
    unlock();
    HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        lastError = errnoOfWindowsError(GetLastError());
        return Status::Failed;
    }
    OVERLAPPED at{};
    at.OffsetHigh = LockedByteHigh;
    if (LockFileEx(opened, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        handle = reinterpret_cast<std::intptr_t>(opened);
        return Status::Locked;
    }
    const DWORD error = GetLastError();
    CloseHandle(opened);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return Status::Busy;
    lastError = errnoOfWindowsError(error);
    return Status::Failed;
}

void FileLock::unlock() {
    if (handle != -1)
        CloseHandle(handleOf(std::exchange(handle, -1)));
}

bool FileLock::locked() const {
    return handle != -1;
}

} // namespace sondrel::platform
