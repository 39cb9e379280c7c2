#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sondrel::platform {

// A text naming the file itself rather than a path to it: the same through every link and after
// the file or its folder is renamed on the same volume. Empty when the file cannot be examined.
std::string fileIdentity(const std::filesystem::path &file);

// The data folders (the equivalent of this user's) of every other user of the system, as far as
// they can be found; whether they can be read is for the caller to find out.
std::vector<std::filesystem::path> otherUsersDataFolders();

} // namespace sondrel::platform
