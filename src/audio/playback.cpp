#include "audio/playback.h"

#include "audio/sound_player.h"
#include "audio/sound_wav.h"
#include "common/prompter.h"

#include <QFile>

namespace sondrel {

bool Playback::writePlayFile(int index, bool loopSection, bool randomPitch) {
    if (index < 0 || index >= state.bank.count())
        return false;
    if (QFile::exists(state.PlayWavPath) && !QFile::remove(state.PlayWavPath))
        return false;
    // A failed write was reported; the player then plays nothing from the missing file.
    WriteSoundWav(state, prompter, state.PlayWavPath, index, state.bank.sdtPath, loopSection,
                  randomPitch);
    return true;
}

void Playback::Play(int index, const PlaySwitches &switches) {
    if (state.LoopPlaying)
        StopSound();
    if (!switches.synchronous && switches.cutOff)
        StopSound();
    if (!writePlayFile(index, false, switches.random))
        return;
    if (switches.synchronous) {
        BusyPointer busy(prompter);
        player.playAndWait(state.PlayWavPath);
    } else {
        player.play(state.PlayWavPath);
    }
}

void Playback::PlayLoop(int index, const PlaySwitches &switches) {
    if (switches.cutOff || state.LoopPlaying)
        StopSound();
    if (!writePlayFile(index, true, switches.random))
        return;
    player.loop(state.PlayWavPath);
    state.LoopPlaying = true;
}

void Playback::StopSound() {
    player.stop();
    state.LoopPlaying = false;
}

} // namespace sondrel
