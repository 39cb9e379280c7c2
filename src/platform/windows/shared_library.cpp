#include "platform/shared_library.h"

#include <windows.h>

#include <vector>

namespace sondrel {

std::shared_ptr<SharedLibrary> SharedLibrary::load(const std::string &fileName) {
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, fileName.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<wchar_t> wide(static_cast<std::size_t>(size));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, fileName.c_str(), -1, wide.data(), size);
    // No "cannot find" dialog box: a missing library is an answer, not an error to show.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    HMODULE module = LoadLibraryW(wide.data());
    SetErrorMode(oldMode);
    if (module == nullptr)
        return {};
    // Kept loaded to the end of the process, as the header says.
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, wide.data(), &pinned);
    return std::shared_ptr<SharedLibrary>(new SharedLibrary(module));
}

SharedLibrary::~SharedLibrary() {
    FreeLibrary(static_cast<HMODULE>(handle));
}

void *SharedLibrary::symbol(const char *name) const {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

} // namespace sondrel
