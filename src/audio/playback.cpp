#include "audio/playback.h"

#include "audio/sound_player.h"
#include "audio/sound_wav.h"
#include "audio/wav_format.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/silent_prompter.h"

#include <QFile>

#include <algorithm>

namespace sondrel {

bool Playback::writePlayFile(int index, bool loopSection, bool randomPitch) {
    // Without a private temporary folder nothing is played.
    if (index < 0 || index >= pieces.bank.count() || pieces.PlayWavPath.isEmpty())
        return false;
    if (QFile::exists(pieces.PlayWavPath) && !QFile::remove(pieces.PlayWavPath))
        return false;
    // A failed write was reported; the player then plays nothing from the missing file.
    (void)WriteSoundWav(pieces.bank, pieces.previewOverrides, pieces.random, prompter,
                        pieces.PlayWavPath, index, pieces.bank.sdtPath, loopSection, randomPitch);
    return true;
}

void Playback::play(int index, const PlaySwitches &switches) {
    if (pieces.LoopPlaying)
        stopSound();
    if (!switches.synchronous && switches.cutOff)
        stopSound();
    if (!writePlayFile(index, false, switches.random))
        return;
    if (switches.synchronous) {
        BusyPointer busy(prompter);
        player.playAndWait(pieces.PlayWavPath);
    } else {
        player.play(pieces.PlayWavPath);
    }
}

void Playback::playLoop(int index, const PlaySwitches &switches) {
    if (switches.cutOff || pieces.LoopPlaying)
        stopSound();
    if (!writePlayFile(index, true, switches.random))
        return;
    player.loop(pieces.PlayWavPath);
    pieces.LoopPlaying = true;
}

void Playback::stopSound() {
    player.stop();
    pieces.LoopPlaying = false;
}

void Playback::playPreview(int index, bool loopSection) {
    stopSound();
    SilentPrompter silent;
    if (index < 0 || index >= pieces.bank.count() ||
        !WriteSoundWav(pieces.bank, pieces.previewOverrides, pieces.random, silent,
                       pieces.PlayWavPath, index, pieces.bank.sdtPath, loopSection, false))
        return;
    if (loopSection)
        player.loop(pieces.PlayWavPath);
    else
        player.play(pieces.PlayWavPath);
}

void Playback::playFrom(const SoundSamples &samples, int64_t frame) {
    stopSound();
    const int64_t from = std::clamp<int64_t>(frame, 0, samples.frames()) * samples.frameBytes();
    const QByteArray data = samples.bytes.mid(from);
    const ResultOf<QByteArray> header =
        wavHeader(samples.sampleRate, samples.format.channels, samples.format.bits, data.size());
    if (!header || pieces.PlayWavPath.isEmpty())
        return;
    DeleteIfExists(pieces.PlayWavPath);
    QFile out(pieces.PlayWavPath);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(*header + data) != header->size() + data.size())
        return;
    out.close();
    player.play(pieces.PlayWavPath);
}

} // namespace sondrel
