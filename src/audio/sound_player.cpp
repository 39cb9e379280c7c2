#include "audio/sound_player.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace sondrel {

struct SoundPlayer::Voice {
    std::vector<Uint8> source;
    std::size_t position = 0;
    bool looping = false;
    bool flushed = false;
    int rate = 0;
    uint64_t frames = 0;
    uint64_t deviceFramesOut = 0; // what the device has been given of this voice
    const SdlAudio &sdl;
    SDL_AudioStream *stream = nullptr;

    explicit Voice(const SdlAudio &sdl) : sdl(sdl) {}
    ~Voice() { sdl.FreeAudioStream(stream); }
    Voice(const Voice &) = delete;
    Voice &operator=(const Voice &) = delete;
};

namespace {

// Source bytes put into the converter at a time: memory stays small whatever the sound's rate.
constexpr std::size_t SourcePiece = 4096;

} // namespace

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
    if (device != 0) {
        sdl->CloseAudioDevice(device);
        voices.clear();
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundPlayer::ensureLibrary() {
    if (!sdl && !unavailable) {
        sdl = loadSdlAudio();
        unavailable = !sdl;
    }
    return sdl != nullptr;
}

bool SoundPlayer::ensureDevice() {
    if (device != 0)
        return true;
    if (unavailable)
        return false;
    unavailable = true;
    // SDL would otherwise take SIGINT and SIGTERM for its own event queue, which nothing reads,
    // so the programs could no longer be interrupted or asked to end.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SoundPlayer::fill;
    wanted.userdata = this;
    device =
        sdl->OpenAudioDevice(nullptr, 0, &wanted, &deviceSpec,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device stays paused until a sound is queued, so no sound starts behind silence.
    unavailable = false;
    return true;
}

void SoundPlayer::enqueue(const QString &wavPath, bool looping) {
    if (!ensureLibrary())
        return;
    SDL_AudioSpec spec{};
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    // SDL takes file names as UTF-8 on every system.
    SDL_RWops *file = sdl->RWFromFile(wavPath.toUtf8().constData(), "rb");
    if (file == nullptr || sdl->LoadWAV_RW(file, 1, &spec, &buffer, &length) == nullptr)
        return;
    auto voice = std::make_unique<Voice>(*sdl);
    const Uint32 frameSize = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    voice->source.assign(buffer, buffer + (frameSize ? length - length % frameSize : 0));
    sdl->FreeWAV(buffer);
    voice->looping = looping;
    voice->rate = spec.freq;
    voice->frames = frameSize ? voice->source.size() / frameSize : 0;
    if (voice->source.empty() || !ensureDevice())
        return;
    voice->stream = sdl->NewAudioStream(spec.format, spec.channels, spec.freq, deviceSpec.format,
                                        deviceSpec.channels, deviceSpec.freq);
    if (voice->stream == nullptr)
        return;
    const double seconds = double(voice->source.size()) / frameSize / spec.freq;

    sdl->LockAudioDevice(device);
    if (voices.empty())
        queuedSeconds = 0;
    queuedSeconds += seconds;
    voices.push_back(std::move(voice));
    sdl->UnlockAudioDevice(device);
    // Queued first, then unpaused: the device's first buffer already holds the sound.
    sdl->PauseAudioDevice(device, 0);
}

void SoundPlayer::play(const QString &wavPath) {
    enqueue(wavPath, false);
}

void SoundPlayer::loop(const QString &wavPath) {
    enqueue(wavPath, true);
}

void SoundPlayer::playAndWait(const QString &wavPath) {
    enqueue(wavPath, false);
    waitUntilDone();
}

void SoundPlayer::stop() {
    if (device == 0)
        return;
    sdl->PauseAudioDevice(device, 1);
    sdl->LockAudioDevice(device);
    voices.clear();
    sdl->UnlockAudioDevice(device);
}

bool SoundPlayer::isPlaying() const {
    if (device == 0)
        return false;
    sdl->LockAudioDevice(device);
    const bool playing = !voices.empty();
    sdl->UnlockAudioDevice(device);
    return playing;
}

std::optional<int64_t> SoundPlayer::playingFrame() const {
    if (device == 0)
        return std::nullopt;
    sdl->LockAudioDevice(device);
    std::optional<int64_t> frame;
    if (!voices.empty()) {
        const Voice &voice = *voices.front();
        // The buffer just filled is still ahead of what is heard.
        const uint64_t heard =
            voice.deviceFramesOut - std::min<uint64_t>(voice.deviceFramesOut, deviceSpec.samples);
        const auto played = static_cast<uint64_t>(double(heard) * voice.rate / deviceSpec.freq);
        frame = static_cast<int64_t>(voice.looping ? played % voice.frames
                                                   : std::min(played, voice.frames));
    }
    sdl->UnlockAudioDevice(device);
    return frame;
}

void SoundPlayer::waitUntilDone() {
    if (device == 0)
        return;
    sdl->LockAudioDevice(device);
    const bool looping =
        std::any_of(voices.begin(), voices.end(), [](const auto &voice) { return voice->looping; });
    const bool idle = voices.empty();
    const double seconds = queuedSeconds;
    sdl->UnlockAudioDevice(device);
    if (looping || idle)
        return;
    // A device that stops taking data must not hang the program: give up well after the end.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000) + 2000);
    while (isPlaying()) {
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The device still holds the last buffer it was given.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(1000 * deviceSpec.samples / deviceSpec.freq + 1));
}

void SoundPlayer::fill(void *self, Uint8 *out, int length) {
    static_cast<SoundPlayer *>(self)->fillLocked(out, length);
}

// Runs on SDL's audio thread with the device locked.
void SoundPlayer::fillLocked(Uint8 *out, int length) {
    int filled = 0;
    while (filled < length && !voices.empty()) {
        Voice &voice = *voices.front();
        if (sdl->AudioStreamAvailable(voice.stream) == 0) {
            if (voice.position < voice.source.size()) {
                const std::size_t piece =
                    std::min(SourcePiece, voice.source.size() - voice.position);
                sdl->AudioStreamPut(voice.stream, voice.source.data() + voice.position,
                                    static_cast<int>(piece));
                voice.position += piece;
            } else if (voice.looping) {
                voice.position = 0;
            } else if (!voice.flushed) {
                sdl->AudioStreamFlush(voice.stream);
                voice.flushed = true;
            } else {
                voices.pop_front();
            }
            continue;
        }
        const int got = sdl->AudioStreamGet(voice.stream, out + filled, length - filled);
        if (got <= 0) {
            voices.pop_front();
            continue;
        }
        filled += got;
        soundFrames += got / frameBytes();
        voice.deviceFramesOut += got / frameBytes();
    }
    if (soundFrames == 0)
        silenceBeforeFirstSound += (length - filled) / frameBytes();
    std::memset(out + filled, deviceSpec.silence, length - filled);
}

} // namespace sondrel
