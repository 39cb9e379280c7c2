/*
 * Stops the current sound, writes the chosen one to the play file and starts it once or looped; a
 * bad index or a failed write leaves silence, since the stop has already been done.
 */
#include "audio/preview_play.h"

#include "audio/sound_wav.h"
#include "bank/record_fields.h"
#include "common/silent_prompter.h"

namespace sondrel {

void PlayPreview(AppState &state, Playback &playback, SoundPlayer &player, int index,
                 bool loopSection) {
    playback.StopSound();
    if (index < 0 || index >= state.bank.count())
        return;
    DeleteIfExists(state.PlayWavPath);
    SilentPrompter silent;
    if (!WriteSoundWav(state, silent, state.PlayWavPath, index, state.bank.sdtPath, loopSection,
                       false))
        return;
    if (loopSection)
        player.loop(state.PlayWavPath);
    else
        player.play(state.PlayWavPath);
}

} // namespace sondrel
