#include "platform/file_stamp.h"

#include <windows.h>

namespace sondrel::platform {

namespace {

std::int64_t ticks(const FILETIME &time) {
    return std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

FileStamp fileStamp(const std::filesystem::path &file) {
    HANDLE opened =
        CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool known = GetFileInformationByHandle(opened, &info) &&
                       GetFileInformationByHandleEx(opened, FileBasicInfo, &basic, sizeof(basic));
    CloseHandle(opened);
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return {info.dwVolumeSerialNumber,
            (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            std::int64_t((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
            ticks(info.ftLastWriteTime), basic.ChangeTime.QuadPart};
}

} // namespace sondrel::platform
