#pragma once

#include <soxr.h>

#include <memory>

namespace sondrel {

class SharedLibrary;

// The libsoxr functions the conversion uses, from the library loaded when a sound is first
// resampled: only an import at another rate needs it, and its thread library.
struct SoxrLibrary {
    decltype(&soxr_io_spec) io_spec;
    decltype(&soxr_quality_spec) quality_spec;
    decltype(&soxr_runtime_spec) runtime_spec;
    decltype(&soxr_create) create;
    decltype(&soxr_process) process;
    decltype(&soxr_delete) destroy;

    std::shared_ptr<SharedLibrary> library;
};

// The library, loaded at the first call; null when it, or one of these functions, is missing.
const SoxrLibrary *soxrLibrary();

// The library's file name, for the message when it is missing.
const char *soxrLibraryName();

} // namespace sondrel
