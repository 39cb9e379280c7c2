#pragma once

#include "common/app_state.h"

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
    Playback(AppState &state, SoundPlayer &player, Prompter &prompter)
        : state(state), player(player), prompter(prompter) {}

    void Play(int index, const PlaySwitches &switches);
    void PlayLoop(int index, const PlaySwitches &switches);
    void StopSound();

private:
    bool writePlayFile(int index, bool loopSection, bool randomPitch);

    AppState &state;
    SoundPlayer &player;
    Prompter &prompter;
};

} // namespace sondrel
