#pragma once

#include "audio/playback.h"
#include "audio/sound_player.h"
#include "common/app_state.h"

namespace sondrel {

// A property dialog's preview of one sound with the values in the state's preview overrides:
// stops what plays, writes the play file anew and plays it once, or its loop section over and
// over. Fails silently.
void PlayPreview(AppState &state, Playback &playback, SoundPlayer &player, int index,
                 bool loopSection);

} // namespace sondrel
