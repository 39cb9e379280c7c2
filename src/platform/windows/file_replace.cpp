#include "platform/file_replace.h"

#include "platform/windows/windows_error.h"

namespace sondrel::platform {

int replaceFile(const std::filesystem::path &from, const std::filesystem::path &to) {
    // Write-through: the move is on the disk when the call returns.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : errnoOfWindowsError(GetLastError());
}

int flushFolder(const std::filesystem::path &) {
    // Folder entries are made durable by the write-through moves; a folder cannot be flushed.
    return 0;
}

} // namespace sondrel::platform
