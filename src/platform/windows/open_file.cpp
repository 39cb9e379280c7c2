#include "platform/open_file.h"

#include "platform/windows/windows_error.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace sondrel::platform {

namespace {

HANDLE handleOf(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

int lastError() {
    return errnoOfWindowsError(GetLastError());
}

// One call moves at most this much; larger pieces are split.
constexpr std::int64_t LargestPiece = 1 << 30;

OVERLAPPED at(std::int64_t position) {
    OVERLAPPED overlapped{};
    overlapped.Offset = DWORD(std::uint64_t(position) & 0xffffffffu);
    overlapped.OffsetHigh = DWORD(std::uint64_t(position) >> 32);
    return overlapped;
}

} // namespace

int OpenFile::open(const std::filesystem::path &path, Access access) {
    close();
    const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD disposition = access == Access::CreateNew ? CREATE_NEW : OPEN_EXISTING;
    // Shared for deletion too, so that a staged file can be renamed over one that is open.
    HANDLE opened =
        CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file: it is no plain file.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return EINVAL;
        return errnoOfWindowsError(error);
    }
    handle = reinterpret_cast<std::intptr_t>(opened);
    if (GetFileType(opened) != FILE_TYPE_DISK) {
        close();
        return EINVAL;
    }
    return 0;
}

int OpenFile::readAt(std::int64_t position, char *bytes, std::int64_t count) const {
    while (count > 0) {
        OVERLAPPED overlapped = at(position);
        DWORD got = 0;
        if (!ReadFile(handleOf(handle), bytes, DWORD(std::min(count, LargestPiece)), &got,
                      &overlapped)) {
            const DWORD error = GetLastError();
            return error == ERROR_HANDLE_EOF ? EIO : errnoOfWindowsError(error);
        }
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
        OVERLAPPED overlapped = at(position);
        DWORD put = 0;
        if (!WriteFile(handleOf(handle), bytes, DWORD(std::min(count, LargestPiece)), &put,
                       &overlapped))
            return lastError();
        if (put == 0)
            return EIO;
        bytes += put;
        position += put;
        count -= put;
    }
    return 0;
}

int OpenFile::truncate(std::int64_t size) const {
    LARGE_INTEGER end{};
    end.QuadPart = size;
    if (!SetFilePointerEx(handleOf(handle), end, nullptr, FILE_BEGIN))
        return lastError();
    return SetEndOfFile(handleOf(handle)) ? 0 : lastError();
}

int OpenFile::reserve(std::int64_t size) const {
    // Setting the end allocates the clusters on NTFS and FAT alike.
    return truncate(size);
}

int OpenFile::sync() const {
    return FlushFileBuffers(handleOf(handle)) ? 0 : lastError();
}

int OpenFile::copyOwnership(const std::filesystem::path &) const {
    // A new file takes the folder's inherited permissions, those of the file it replaces.
    return 0;
}

int OpenFile::close() {
    if (handle == -1)
        return 0;
    return CloseHandle(handleOf(std::exchange(handle, -1))) ? 0 : lastError();
}

std::int64_t OpenFile::size() const {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handleOf(handle), &size) ? std::int64_t(size.QuadPart) : -lastError();
}

int OpenFile::links() const {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(handleOf(handle), &info) ? int(info.nNumberOfLinks)
                                                               : -lastError();
}

int removeFile(const std::filesystem::path &path) {
    if (DeleteFileW(path.c_str()))
        return 0;
    const int error = lastError();
    return error == ENOENT ? 0 : error;
}

} // namespace sondrel::platform
