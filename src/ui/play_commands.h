#pragma once

#include "audio/playback.h"
#include "ui/app_state.h"
#include "ui/menu_tree.h"
#include "ui/window_prompter.h"

#include <QString>

namespace sondrel {

class PlayingStatus;
class SoundListView;
class WaveformPanel;

// Play, Play Loop and Play Original of the list's current sound, through the player and the Play
// menu's switches; the status bar and the waveform's cursor follow.
class PlayCommands {
public:
    struct Parts {
        const Commands &actions;
        AppState &state;
        WindowPrompter &prompter;
        Playback &playback;
        SoundListView &list;
        PlayingStatus &playing;
        WaveformPanel &waveform;
    };

    explicit PlayCommands(Parts parts);

    // Auto Play, Random, Synchronous and Cut Off as the Play menu has them.
    PlaySwitches switches() const;
    void play();
    void playLoop();
    // The backup's version of the current sound.
    void playOriginal();
    // Play Original is offered with a backup; without one its tooltip says why it is off.
    void updateOriginal(bool bankOpen, bool soundPlays, bool backupFound);

private:
    Parts parts;
    const QString originalTip;
};

} // namespace sondrel
