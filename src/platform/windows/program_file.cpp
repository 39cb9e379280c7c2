#include "platform/program_file.h"

#include <windows.h>

#include <vector>

namespace sondrel::platform {

std::filesystem::path runningProgramFolder() {
    // A long path may not fit the first buffer: grow it until the name is whole.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::vector<wchar_t> name(size);
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), size);
        if (length == 0)
            return {};
        if (length < size)
            return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
    }
    return {};
}

} // namespace sondrel::platform
