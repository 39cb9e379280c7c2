#pragma once

#include <filesystem>

namespace sondrel::platform {

// Where the environment puts the user's temporary files (TMPDIR, else /tmp; on Windows TMP, TEMP,
// else the profile), as given: it may not exist.
std::filesystem::path userTempBase();

enum class TempFolderRefusal {
    None,
    BaseMissing, // the base is not an existing folder: nothing is made
    NotPrivate,  // the folder cannot be made, or it is not this user's alone
};

struct TempFolder {
    std::filesystem::path folder;
    TempFolderRefusal refusal = TempFolderRefusal::None;
};

// A folder in base only this user can use, made when missing. On POSIX a subfolder named after the
// user, mode 0700 and checked to be ours; on Windows the base itself, which is already per user.
TempFolder privateTempFolderIn(const std::filesystem::path &base);

} // namespace sondrel::platform
