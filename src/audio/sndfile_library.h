#pragma once

#include <sndfile.h>

#include <memory>

namespace sondrel {

class SharedLibrary;

// The libsndfile functions the import uses, from the library loaded when a sound file is first
// read: commands that read none never load it, nor the codec libraries it brings along.
struct SndfileLibrary {
    decltype(&sf_open_virtual) open_virtual;
    decltype(&sf_close) close;
    decltype(&sf_readf_float) readf_float;
    decltype(&sf_error) error;
    decltype(&sf_strerror) strerror;
    decltype(&sf_command) command;

    std::shared_ptr<SharedLibrary> library;
};

// The library, loaded at the first call; null when it, or one of these functions, is missing.
const SndfileLibrary *sndfileLibrary();

// The library's file name, for the message when it is missing.
const char *sndfileLibraryName();

} // namespace sondrel
