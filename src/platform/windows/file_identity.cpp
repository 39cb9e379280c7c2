#include "platform/file_identity.h"

#include <windows.h>

#include <cstdlib>
#include <system_error>

namespace sondrel::platform {

std::string fileIdentity(const std::filesystem::path &file) {
    // Access 0 is enough to read the file's information, and the backup flag is what lets a folder
    // be opened too.
    HANDLE opened =
        CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(opened, &info);
    CloseHandle(opened);
    if (!known)
        return {};
    // The index comes in two halves: high 1 and low 5 make 4294967301. It is unique only within
    // its volume, hence the serial number in front.
    const unsigned long long index =
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return std::to_string(info.dwVolumeSerialNumber) + '-' + std::to_string(index);
}

std::vector<std::filesystem::path> otherUsersDataFolders() {
    // Profiles lie side by side in one folder; each keeps its data under AppData\Local.
    const wchar_t *own = _wgetenv(L"USERPROFILE");
    if (!own)
        return {};
    const std::filesystem::path self(own);
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // If the parent cannot be listed, the loop has no entries. The data folders added are not
    // checked for existence.
    for (const auto &entry : std::filesystem::directory_iterator(self.parent_path(), error)) {
        if (entry.path() != self && entry.is_directory(error))
            folders.push_back(entry.path() / L"AppData" / L"Local");
    }
    return folders;
}

// Access lists decide who may write a file here; every user is asked.
std::optional<std::vector<std::filesystem::path>>
otherWritersDataFolders(const std::vector<std::filesystem::path> &) {
    return std::nullopt;
}

} // namespace sondrel::platform
