/*
 * Checks that a missing or unnamed library loads as null and that symbol lookup finds just what is
 * exported, using SDL, which must therefore be present.
 */
#include "audio/sdl_audio.h"
#include "platform/shared_library.h"

#include <gtest/gtest.h>

namespace sondrel {

namespace {

TEST(SharedLibrary, LoadsALibraryAndFindsOnlyWhatItExports) {
    EXPECT_EQ(SharedLibrary::load("libsondrel-no-such-library.so.0"), nullptr);
    EXPECT_EQ(SharedLibrary::load(""), nullptr);

    const std::shared_ptr<const SdlAudio> sdl = loadSdlAudio();
    ASSERT_NE(sdl, nullptr);
    EXPECT_NE(sdl->library->symbol("SDL_OpenAudioDevice"), nullptr);
    EXPECT_EQ(sdl->library->symbol("SDL_NoSuchFunction"), nullptr);
}

} // namespace

} // namespace sondrel
