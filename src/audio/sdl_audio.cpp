/*
 * Opens the SDL2 library at run time and fills a table with the addresses of its audio functions.
 * The table holds the library object, so whoever keeps the returned pointer keeps that object
 * alive as well. The result is either a full table or an empty pointer. Nothing is cached here:
 * each call makes a new table.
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
// The versioned name is the one that runtime packages install; the plain .so link usually comes
// with development packages.
constexpr const char *SdlLibrary = "libSDL2-2.0.so.0";
#endif

} // namespace

std::shared_ptr<const SdlAudio> loadSdlAudio() {
    auto sdl = std::make_shared<SdlAudio>();
    sdl->library = SharedLibrary::load(SdlLibrary);
    if (!sdl->library)
        return {};
    const SharedLibrary &library = *sdl->library;
    // The chain stops at the first name not found, leaving later members unfilled, so the whole
    // table is then dropped. Each member's type comes from the SDL header, so the string and the
    // member beside it must name the same function.
    const bool complete = library.find("SDL_SetHint", sdl->SetHint) &&
                          library.find("SDL_InitSubSystem", sdl->InitSubSystem) &&
                          library.find("SDL_QuitSubSystem", sdl->QuitSubSystem) &&
                          library.find("SDL_OpenAudioDevice", sdl->OpenAudioDevice) &&
                          library.find("SDL_CloseAudioDevice", sdl->CloseAudioDevice) &&
                          library.find("SDL_PauseAudioDevice", sdl->PauseAudioDevice) &&
                          library.find("SDL_LockAudioDevice", sdl->LockAudioDevice) &&
                          library.find("SDL_UnlockAudioDevice", sdl->UnlockAudioDevice) &&
                          library.find("SDL_RWFromFile", sdl->RWFromFile) &&
                          library.find("SDL_LoadWAV_RW", sdl->LoadWAV_RW) &&
                          library.find("SDL_FreeWAV", sdl->FreeWAV) &&
                          library.find("SDL_NewAudioStream", sdl->NewAudioStream) &&
                          library.find("SDL_FreeAudioStream", sdl->FreeAudioStream) &&
                          library.find("SDL_AudioStreamPut", sdl->AudioStreamPut) &&
                          library.find("SDL_AudioStreamGet", sdl->AudioStreamGet) &&
                          library.find("SDL_AudioStreamAvailable", sdl->AudioStreamAvailable) &&
                          library.find("SDL_AudioStreamFlush", sdl->AudioStreamFlush);
    if (!complete)
        return {};
    return sdl;
}

} // namespace sondrel
