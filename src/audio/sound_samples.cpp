/*
 * Loads one stretch of a data file into memory as whole frames. The bank overload takes offset,
 * length, format and rate from the sound's record and passes them to the path overload, which does
 * the reading.
 */
#include "audio/sound_samples.h"

#include "common/messages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sondrel {

ResultOf<SoundSamples> readSoundSamples(const QString &rawPath, int64_t offset, int64_t length,
                                        SampleFormat format, int32_t sampleRate) {
    QFile raw(rawPath);
    // Checked apart from opening, so a missing file is reported as NotFound and one that will not
    // open as Failed.
    if (!QFileInfo(raw.fileName()).isFile())
        return Failure{FailureKind::NotFound, cannotFindMessage(rawPath)};
    if (offset < 0 || length < 0 || !raw.open(QIODevice::ReadOnly))
        return Failure{FailureKind::Failed, fileErrorMessage()};

    SoundSamples samples;
    samples.format = format;
    samples.sampleRate = sampleRate;
    // In a 1000-byte file, offset 900 and length 300 leave 100 bytes; offset 1200 leaves 0, which
    // succeeds with no samples. The clamp needs the length to be non-negative, as checked above.
    const int64_t available = std::clamp<int64_t>(raw.size() - offset, 0, length);
    if (available > 0) {
        if (!raw.seek(offset))
            return Failure{FailureKind::Failed, fileErrorMessage()};
        samples.bytes = raw.read(available);
        // The request was already limited to what the file holds, so a short read is an error and
        // not the end of the file.
        if (samples.bytes.size() != available)
            return Failure{FailureKind::Failed, fileErrorMessage()};
    }
    // A trailing part of a frame is no sample.
    samples.bytes.truncate(samples.bytes.size() - samples.bytes.size() % samples.frameBytes());
    return samples;
}

ResultOf<SoundSamples> readSoundSamples(const SoundBank &bank, int index) {
    if (index < 0 || index >= bank.count())
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    const SdtRecord &record = bank.records[index];
    return readSoundSamples(bank.rawPath, readField(record, bank.kind, RecordField::Offset),
                            readField(record, bank.kind, RecordField::Length),
                            SampleFormatOf(bank.kind, bank.sdtTitle, index),
                            readField(record, bank.kind, RecordField::SampleRate));
}

} // namespace sondrel
