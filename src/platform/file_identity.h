#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sondrel::platform {

// A text naming the file itself rather than a path to it: the same through every link and after
// the file or its folder is renamed on the same volume. Empty when the file cannot be examined.
std::string fileIdentity(const std::filesystem::path &file);

// The data folders (the equivalent of this user's) of every other user of the system, as far as
// they can be found; whether they can be read is for the caller to find out.
std::vector<std::filesystem::path> otherUsersDataFolders();

// The data folders of the other users who may write any of the files, when their permissions
// alone tell: each file's owner and the administrator, for files that no group, no one else and
// no access list may write. Nothing when a file lets more users write it, or cannot be examined,
// or the system keeps its permissions otherwise; every other user may then have written it.
std::optional<std::vector<std::filesystem::path>>
otherWritersDataFolders(const std::vector<std::filesystem::path> &files);

} // namespace sondrel::platform
