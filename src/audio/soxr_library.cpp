/*
 * Loads libsoxr at run time and hands out its functions as a table of pointers, so the program can
 * start without the library and callers must check for null.
 */
#include "audio/soxr_library.h"

#include "platform/shared_library.h"

namespace sondrel {

const char *soxrLibraryName() {
#if defined(_WIN32)
    return "libsoxr.dll";
#elif defined(__APPLE__)
    return "libsoxr.0.dylib";
#else
    return "libsoxr.so.0";
#endif
}

const SoxrLibrary *soxrLibrary() {
    // The initialiser runs once, even when threads race to the first call. A failure is kept too,
    // so a library installed later is not noticed until the program restarts.
    static const std::unique_ptr<const SoxrLibrary> loaded =
        []() -> std::unique_ptr<const SoxrLibrary> {
        auto soxr = std::make_unique<SoxrLibrary>();
        soxr->library = SharedLibrary::load(soxrLibraryName());
        if (!soxr->library)
            return {};
        const SharedLibrary &library = *soxr->library;
        const bool complete = library.find("soxr_io_spec", soxr->io_spec) &&
                              library.find("soxr_quality_spec", soxr->quality_spec) &&
                              library.find("soxr_runtime_spec", soxr->runtime_spec) &&
                              library.find("soxr_create", soxr->create) &&
                              library.find("soxr_process", soxr->process) &&
                              library.find("soxr_delete", soxr->destroy);
        if (!complete)
            return {};
        return soxr;
    }();
    return loaded.get();
}

} // namespace sondrel
