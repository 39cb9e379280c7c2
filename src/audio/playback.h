#pragma once

#include "audio/preview_overrides.h"
#include "audio/sound_samples.h"
#include "bank/sound_bank.h"

#include <QString>

#include <random>

namespace sondrel {

class Prompter;
class SoundPlayer;

// The Play menu's switches.
struct PlaySwitches {
    bool autoPlay = true;
    bool random = true;
    bool synchronous = false;
    bool cutOff = true;
};

// Play, Play Loop and Stop: each play writes the sound into the play file and hands it to the
// player. Failures of the play itself are silent.
class Playback {
public:
    // The pieces are the owner's and outlive the playback; PlayWavPath may be set later.
    struct Pieces {
        const SoundBank &bank;
        const PreviewOverrides &previewOverrides;
        std::mt19937 &random;
        const QString &PlayWavPath;
        bool &LoopPlaying;
    };
    Playback(Pieces pieces, SoundPlayer &player, Prompter &prompter)
        : pieces(pieces), player(player), prompter(prompter) {}

    // A play file that cannot be written is the failure; nothing plays then.
    Result play(int index, const PlaySwitches &switches);
    Result playLoop(int index, const PlaySwitches &switches);
    // Plays the sound of the same index in the backup, as Play plays the bank's.
    Result playOriginal(const SoundBank &backup, int index, const PlaySwitches &switches);
    void stopSound();
    // A property dialog's preview with the values of the preview overrides: stops what plays, then
    // plays the sound once, or its loop section over and over. Fails silently.
    void playPreview(int index, bool loopSection);
    // Stops what plays, then plays the samples once from this frame on. Fails silently.
    void playFrom(const SoundSamples &samples, int64_t frame);

private:
    Result playOnce(const SoundBank &bank, const PreviewOverrides &overrides, int index,
                    const PlaySwitches &switches);
    // Ok with nothing written, and nothing to play, without a sound or a temporary folder.
    ResultOf<bool> writePlayFile(const SoundBank &bank, const PreviewOverrides &overrides,
                                 int index, bool loopSection, bool randomPitch);

    Pieces pieces;
    SoundPlayer &player;
    Prompter &prompter;
};

} // namespace sondrel
