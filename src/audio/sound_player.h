#pragma once

#include <QString>

#include "audio/sdl_audio.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace sondrel {

// Plays WAV files through SDL: once and wait, once and return, looped, and stop. Each sound is
// read into memory when it is handed over, so its file may be rewritten at once. A missing or
// unplayable file, or no audio device, plays nothing and says nothing.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // Plays after whatever is playing now (stop() first to cut it off).
    void play(const QString &wavPath);
    // Plays and returns when the sound has ended.
    void playAndWait(const QString &wavPath);
    // Plays over and over, after whatever is playing now, until stop().
    void loop(const QString &wavPath);
    void stop();

    bool isPlaying() const;
    void waitUntilDone();
    // Sample frames of sound (not silence) handed to the device so far.
    uint64_t framesPlayed() const { return soundFrames.load(); }
    // Sample frames of silence this player handed the device before its first sound: none, as
    // the device only runs once a sound is queued.
    uint64_t framesBeforeFirstSound() const { return silenceBeforeFirstSound.load(); }
    // The frame of the sound now heard, counted in its own file's frames (wrapped round when it
    // loops); nothing when nothing plays.
    std::optional<int64_t> playingFrame() const;

private:
    struct Voice;

    bool ensureLibrary();
    bool ensureDevice();
    void enqueue(const QString &wavPath, bool looping);
    static void fill(void *self, Uint8 *out, int length);
    void fillLocked(Uint8 *out, int length);
    int frameBytes() const {
        return SDL_AUDIO_BITSIZE(deviceSpec.format) / 8 * deviceSpec.channels;
    }

    // First of the members, so the library outlives every stream the voices hold.
    std::shared_ptr<const SdlAudio> sdl;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceSpec{};
    bool unavailable = false;
    std::deque<std::unique_ptr<Voice>> voices; // guarded by the device lock
    double queuedSeconds = 0;                  // length of what has been queued since idle
    std::atomic<uint64_t> soundFrames{0};
    std::atomic<uint64_t> silenceBeforeFirstSound{0};
};

} // namespace sondrel
