#include "platform/file_identity.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#endif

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

namespace {

#ifdef __APPLE__
const char *const DataFolder = "Library/Application Support";
#else
const char *const DataFolder = ".local/share";
#endif

#ifdef __linux__
// Whether only the file's owner (and the administrator) may write it. A POSIX access list that
// lets anyone else write shows in the group's write permission; an NFSv4 one does not.
bool onlyOwnerWrites(const std::filesystem::path &file, uid_t &owner) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    owner = info.st_uid;
    return getxattr(file.c_str(), "system.nfs4_acl", nullptr, 0) < 0 &&
           (errno == ENODATA || errno == ENOTSUP);
}

std::optional<std::filesystem::path> dataFolderOf(uid_t uid) {
    std::vector<char> texts(16384);
    passwd entry{};
    passwd *user = nullptr;
    if (getpwuid_r(uid, &entry, texts.data(), texts.size(), &user) != 0 || !user || !user->pw_dir ||
        *user->pw_dir != '/')
        return std::nullopt;
    return std::filesystem::path(user->pw_dir) / DataFolder;
}
#endif

} // namespace

std::vector<std::filesystem::path> otherUsersDataFolders() {
    std::vector<std::filesystem::path> folders;
    const uid_t self = getuid();
    setpwent();
    while (const passwd *user = getpwent()) {
        if (user->pw_uid != self && user->pw_dir && *user->pw_dir == '/')
            folders.push_back(std::filesystem::path(user->pw_dir) / DataFolder);
    }
    endpwent();
    return folders;
}

// Asking every user database for all its users costs more than opening a bank; a file's owner is
// one question of the first database.
std::optional<std::vector<std::filesystem::path>>
otherWritersDataFolders(const std::vector<std::filesystem::path> &files) {
#ifdef __linux__
    std::vector<uid_t> writers{0};
    for (const std::filesystem::path &file : files) {
        if (!onlyOwnerWrites(file, writers.emplace_back()))
            return std::nullopt;
    }
    std::sort(writers.begin(), writers.end());
    writers.erase(std::unique(writers.begin(), writers.end()), writers.end());
    std::vector<std::filesystem::path> folders;
    for (const uid_t uid : writers) {
        if (uid == getuid())
            continue;
        const std::optional<std::filesystem::path> folder = dataFolderOf(uid);
        if (!folder)
            return std::nullopt;
        folders.push_back(*folder);
    }
    return folders;
#else
    (void)files;
    return std::nullopt;
#endif
}

} // namespace sondrel::platform
