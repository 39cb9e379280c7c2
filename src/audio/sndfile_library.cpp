/*
 * Loads libsndfile at most once per process and hands out one shared table of its functions. The
 * first call of sndfileLibrary does the lookup; later calls return the same pointer, null
 * included, so a library missing at first is not looked for again.
 */
#include "audio/sndfile_library.h"

#include "platform/shared_library.h"

namespace sondrel {

const char *sndfileLibraryName() {
#if defined(_WIN32)
    return "libsndfile-1.dll";
#elif defined(__APPLE__)
    return "libsndfile.1.dylib";
#else
    return "libsndfile.so.1";
#endif
}

const SndfileLibrary *sndfileLibrary() {
    // A local static is initialised once even when threads call together. It owns the table, so
    // callers must not delete the pointer.
    static const std::unique_ptr<const SndfileLibrary> loaded =
        []() -> std::unique_ptr<const SndfileLibrary> {
        auto sndfile = std::make_unique<SndfileLibrary>();
        sndfile->library = SharedLibrary::load(sndfileLibraryName());
        if (!sndfile->library)
            return {};
        const SharedLibrary &library = *sndfile->library;
        const bool complete = library.find("sf_open_virtual", sndfile->open_virtual) &&
                              library.find("sf_close", sndfile->close) &&
                              library.find("sf_readf_float", sndfile->readf_float) &&
                              library.find("sf_error", sndfile->error) &&
                              library.find("sf_strerror", sndfile->strerror) &&
                              library.find("sf_command", sndfile->command);
        if (!complete)
            return {};
        return sndfile;
    }();
    return loaded.get();
}

} // namespace sondrel
