/*
 * Identifies a file by its device and inode numbers, and derives other users' data folders from
 * the password database.
 */
#include "platform/file_identity.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sondrel::platform {

std::string fileIdentity(const std::filesystem::path &file) {
    struct stat info {};
    // stat follows symbolic links, so a link gives its target's text, such as "2049-131" for inode
    // 131 on device 2049.
    if (stat(file.c_str(), &info) != 0)
        return {};
    return std::to_string(static_cast<unsigned long long>(info.st_dev)) + '-' +
           std::to_string(static_cast<unsigned long long>(info.st_ino));
}

std::vector<std::filesystem::path> otherUsersDataFolders() {
#ifdef __APPLE__
    const char *const dataFolder = "Library/Application Support";
#else
    const char *const dataFolder = ".local/share";
#endif
    std::vector<std::filesystem::path> folders;
    const uid_t self = getuid();
    setpwent();
    while (const passwd *user = getpwent()) {
        // Entries with our own uid or without an absolute home are passed over.
        if (user->pw_uid != self && user->pw_dir && *user->pw_dir == '/')
            folders.push_back(std::filesystem::path(user->pw_dir) / dataFolder);
    }
    endpwent();
    return folders;
}

} // namespace sondrel::platform
