/*
 * Copies one San Andreas sound from its pak into a new WAV file without decoding it.
 * writeSaSoundWav chooses the range of samples, builds a header for exactly that many bytes and
 * streams the data in behind it. saLoopOf supplies the loop both for cutting the range and for the
 * optional smpl chunk.
 */
#include "audio/sa_sound_wav.h"

#include "audio/smpl_chunk.h"
#include "audio/sound_loop.h"
#include "audio/wav_format.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/stream_copy.h"

#include <QFile>

namespace sondrel {

std::optional<SampleLoop> saLoopOf(const SaSound &sound) {
    if (sound.loopStart < 0 || sound.loopStart >= sound.samples())
        return std::nullopt;
    return SampleLoop{sound.loopStart, sound.samples()};
}

Result writeSaSoundWav(const SaFolder &folder, const SaBank &bank, int index,
                       const QString &outputPath, bool loopSection, bool loopChunk) {
    const Failure fileError{FailureKind::Failed, fileErrorMessage()};
    if (index < 0 || index >= int(bank.sounds.size()))
        return fileError;
    const SaSound &sound = bank.sounds[index];
    const std::optional<SampleLoop> loop = saLoopOf(sound);
    // Whole samples only: an odd last byte is no sample.
    const int64_t from = loopSection && loop ? loop->start : 0;
    // With 1000 samples and a loop start of 400, a loop section holds the 600 samples from 400 on.
    const int64_t bytes = (sound.samples() - from) * SaSampleBytes;
    const ResultOf<QByteArray> header = wavHeader(sound.sampleRate, 1, 16, bytes);
    if (!header)
        return header.failure();

    // Opened before the old output is deleted, so a missing pak leaves that file in place.
    QFile pak(folder.paks[bank.place.pak].path);
    if (!pak.open(QIODevice::ReadOnly))
        return Result({FailureKind::NotFound, cannotFindMessage(pak.fileName())});
    DeleteIfExists(outputPath);
    QFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(*header) != header->size() ||
        !pak.seek(bank.soundStart(index) + from * SaSampleBytes) || !copyBytes(pak, out, bytes) ||
        !out.flush())
        return fileError;
    // appendSmplChunk works on the path, so this handle is closed first.
    out.close();
    if (loopChunk && loop)
        return appendSmplChunk(outputPath, sound.sampleRate, *loop);
    return {};
}

} // namespace sondrel
