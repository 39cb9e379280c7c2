/*
 * Finds the user's temporary folder and checks that a base folder exists, creating nothing. An
 * empty path from a failed lookup is reported as BaseMissing.
 */
#include "platform/temp_folder.h"

#include <windows.h>

namespace sondrel::platform {

std::filesystem::path userTempBase() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // A length above MAX_PATH is the size that would have been needed, not the length of a path in
    // the buffer.
    if (length == 0 || length > MAX_PATH)
        return {};
    std::filesystem::path base(std::wstring(buffer, length));
    // GetTempPathW ends the folder with a separator; the other side's callers expect none.
    return base.has_filename() ? base : base.parent_path();
}

TempFolder privateTempFolderIn(const std::filesystem::path &base) {
    const DWORD attributes =
        base.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(base.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return {base, TempFolderRefusal::BaseMissing};
    return {base, TempFolderRefusal::None};
}

} // namespace sondrel::platform
