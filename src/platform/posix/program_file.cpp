/*
 * Finds the folder through the /proc/self/exe link; the error code turns a failed read into an
 * empty path, not an exception.
 */
#include "platform/program_file.h"

#include <system_error>

namespace sondrel::platform {

std::filesystem::path runningProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

} // namespace sondrel::platform
