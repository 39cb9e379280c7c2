/*
 * Renders a bank's sound, or samples already in memory, as a WAV file at PlayWavPath and hands
 * that path to the player. Plays from the menu go through playOnce or playLoop, which report a
 * failed write; playPreview and playFrom write the file themselves and swallow failures. When a
 * stop is due, it comes before the file is rewritten. LoopPlaying belongs to the owner and is
 * reached through a reference: playLoop sets it and stopSound clears it.
 */
#include "audio/playback.h"

#include "audio/sound_player.h"
#include "audio/sound_wav.h"
#include "audio/wav_format.h"
#include "common/paths.h"
#include "common/prompter.h"

#include <QFile>

#include <algorithm>

namespace sondrel {

ResultOf<bool> Playback::writePlayFile(const SoundBank &bank, const PreviewOverrides &overrides,
                                       int index, bool loopSection, bool randomPitch) {
    // Without a private temporary folder nothing is played.
    if (index < 0 || index >= bank.count() || pieces.PlayWavPath.isEmpty())
        return false;
    // An old play file that cannot be removed gives false, not a failure, so the play ends quietly
    // as Ok with nothing heard.
    if (QFile::exists(pieces.PlayWavPath) && !QFile::remove(pieces.PlayWavPath))
        return false;
    if (Result written = WriteSoundWav(bank, overrides, pieces.random, pieces.PlayWavPath, index,
                                       bank.sdtPath, loopSection, randomPitch);
        !written)
        return written.failure();
    return true;
}

Result Playback::play(int index, const PlaySwitches &switches) {
    return playOnce(pieces.bank, pieces.previewOverrides, index, switches);
}

Result Playback::playOriginal(const SoundBank &backup, int index, const PlaySwitches &switches) {
    return playOnce(backup, PreviewOverrides(), index, switches);
}

Result Playback::playOnce(const SoundBank &bank, const PreviewOverrides &overrides, int index,
                          const PlaySwitches &switches) {
    // A loop does not end by itself, so it is stopped here even with cutOff off and for
    // synchronous plays.
    if (pieces.LoopPlaying)
        stopSound();
    if (!switches.synchronous && switches.cutOff)
        stopSound();
    const ResultOf<bool> written = writePlayFile(bank, overrides, index, false, switches.random);
    // The result carries the failure on when the write failed, and is Ok when there was nothing to
    // play.
    if (!written || !*written)
        return written.result();
    if (switches.synchronous) {
        // Lives to the end of this block, so it spans the whole blocking call.
        BusyPointer busy(prompter);
        player.playAndWait(pieces.PlayWavPath);
    } else {
        player.play(pieces.PlayWavPath);
    }
    return {};
}

Result Playback::playLoop(int index, const PlaySwitches &switches) {
    if (switches.cutOff || pieces.LoopPlaying)
        stopSound();
    const ResultOf<bool> written =
        writePlayFile(pieces.bank, pieces.previewOverrides, index, true, switches.random);
    if (!written || !*written)
        return written.result();
    player.loop(pieces.PlayWavPath);
    // playOnce reads this flag to know that a loop must be stopped before its own sound.
    pieces.LoopPlaying = true;
    return {};
}

void Playback::stopSound() {
    player.stop();
    pieces.LoopPlaying = false;
}

void Playback::playPreview(int index, bool loopSection) {
    stopSound();
    if (index < 0 || index >= pieces.bank.count() ||
        !WriteSoundWav(pieces.bank, pieces.previewOverrides, pieces.random, pieces.PlayWavPath,
                       index, pieces.bank.sdtPath, loopSection, false))
        return;
    if (loopSection)
        player.loop(pieces.PlayWavPath);
    else
        player.play(pieces.PlayWavPath);
}

void Playback::playFrom(const SoundSamples &samples, int64_t frame) {
    stopSound();
    // Clamping comes before the step from frames to bytes: a negative frame plays from the start,
    // and one past the end leaves no data. With 1000 frames of 4 bytes, frame 1200 becomes byte
    // 4000.
    const int64_t from = std::clamp<int64_t>(frame, 0, samples.frames()) * samples.frameBytes();
    const QByteArray data = samples.bytes.mid(from);
    const ResultOf<QByteArray> header =
        wavHeader(samples.sampleRate, samples.format.channels, samples.format.bits, data.size());
    if (!header || pieces.PlayWavPath.isEmpty())
        return;
    DeleteIfExists(pieces.PlayWavPath);
    QFile out(pieces.PlayWavPath);
    // A short write counts as a failure too, so a truncated file is not played.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(*header + data) != header->size() + data.size())
        return;
    // The player opens the file by its path, so the buffered bytes must be written out first.
    out.close();
    player.play(pieces.PlayWavPath);
}

} // namespace sondrel
