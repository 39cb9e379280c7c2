#include "platform/temp_folder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sondrel::platform {

namespace {

bool isFolder(const std::filesystem::path &path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat: a symbolic link planted under our name is not our folder.
bool isOurPrivateFolder(const std::filesystem::path &path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

std::filesystem::path userTempBase() {
    const char *given = std::getenv("TMPDIR");
    return given != nullptr && *given != '\0' ? std::filesystem::path(given)
                                              : std::filesystem::path("/tmp");
}

TempFolder privateTempFolderIn(const std::filesystem::path &base) {
    if (base.empty() || !isFolder(base))
        return {base, TempFolderRefusal::BaseMissing};
    const std::filesystem::path folder = base / ("sondrel-" + std::to_string(geteuid()));
    // An existing folder is fine as long as it is ours; the check below decides.
    mkdir(folder.c_str(), 0700);
    if (!isOurPrivateFolder(folder))
        return {folder, TempFolderRefusal::NotPrivate};
    return {folder, TempFolderRefusal::None};
}

} // namespace sondrel::platform
