/*
 * Finds SDL's audio functions by name at run time. loadSdlAudio loads the library under the
 * platform's file name, fills an SdlAudio table through find, and keeps the library in that same
 * table. The result is all or nothing: either a table with every function set or an empty pointer.
 */
#include "audio/sdl_audio.h"

#include "platform/shared_library.h"

namespace sondrel {

namespace {

#if defined(_WIN32)
constexpr const char *SdlLibrary = "SDL2.dll";
#elif defined(__APPLE__)
constexpr const char *SdlLibrary = "libSDL2-2.0.0.dylib";
#else
// The versioned name is the one runtime packages install; a plain libSDL2.so usually comes only
// with the development files.
constexpr const char *SdlLibrary = "libSDL2-2.0.so.0";
#endif

// Function is deduced from the field passed in, so the cast follows the field's type. Nothing
// checks that the name belongs to that field, so the two must be kept in step by hand.
template <typename Function>
bool find(const SharedLibrary &library, const char *name, Function &function) {
    // The library's exports are functions of these types by SDL's own declarations.
    function = reinterpret_cast<Function>(library.symbol(name)); // NOLINT(*-reinterpret-cast)
    return function != nullptr;
}

} // namespace

// Each call builds a new table. The table shares ownership of the library, so the library object
// lives at least as long as the pointers taken from it.
std::shared_ptr<const SdlAudio> loadSdlAudio() {
    auto sdl = std::make_shared<SdlAudio>();
    sdl->library = SharedLibrary::load(SdlLibrary);
    if (!sdl->library)
        return {};
    const SharedLibrary &library = *sdl->library;
    // The chain stops at the first missing name and leaves the later fields null, which is why an
    // incomplete table is dropped.
    const bool complete = find(library, "SDL_SetHint", sdl->SetHint) &&
                          find(library, "SDL_InitSubSystem", sdl->InitSubSystem) &&
                          find(library, "SDL_QuitSubSystem", sdl->QuitSubSystem) &&
                          find(library, "SDL_OpenAudioDevice", sdl->OpenAudioDevice) &&
                          find(library, "SDL_CloseAudioDevice", sdl->CloseAudioDevice) &&
                          find(library, "SDL_PauseAudioDevice", sdl->PauseAudioDevice) &&
                          find(library, "SDL_LockAudioDevice", sdl->LockAudioDevice) &&
                          find(library, "SDL_UnlockAudioDevice", sdl->UnlockAudioDevice) &&
                          find(library, "SDL_RWFromFile", sdl->RWFromFile) &&
                          find(library, "SDL_LoadWAV_RW", sdl->LoadWAV_RW) &&
                          find(library, "SDL_FreeWAV", sdl->FreeWAV) &&
                          find(library, "SDL_NewAudioStream", sdl->NewAudioStream) &&
                          find(library, "SDL_FreeAudioStream", sdl->FreeAudioStream) &&
                          find(library, "SDL_AudioStreamPut", sdl->AudioStreamPut) &&
                          find(library, "SDL_AudioStreamGet", sdl->AudioStreamGet) &&
                          find(library, "SDL_AudioStreamAvailable", sdl->AudioStreamAvailable) &&
                          find(library, "SDL_AudioStreamFlush", sdl->AudioStreamFlush);
    if (!complete)
        return {};
    return sdl;
}

} // namespace sondrel
