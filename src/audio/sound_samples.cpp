#include "audio/sound_samples.h"

#include "common/messages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sondrel {

ResultOf<SoundSamples> readSoundSamples(const SoundBank &bank, int index) {
    if (index < 0 || index >= bank.count())
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    const SdtRecord &record = bank.records[index];
    const int64_t offset = readField(record, bank.kind, RecordField::Offset);
    const int64_t length = readField(record, bank.kind, RecordField::Length);
    QFile raw(bank.rawPath);
    if (!QFileInfo(raw.fileName()).isFile())
        return Failure{FailureKind::NotFound, cannotFindMessage(bank.rawPath)};
    if (offset < 0 || length < 0 || !raw.open(QIODevice::ReadOnly))
        return Failure{FailureKind::Failed, fileErrorMessage()};

    SoundSamples samples;
    samples.format = SampleFormatOf(bank.kind, bank.sdtTitle, index);
    samples.sampleRate = readField(record, bank.kind, RecordField::SampleRate);
    const int64_t available = std::clamp<int64_t>(raw.size() - offset, 0, length);
    if (available > 0) {
        if (!raw.seek(offset))
            return Failure{FailureKind::Failed, fileErrorMessage()};
        samples.bytes = raw.read(available);
        if (samples.bytes.size() != available)
            return Failure{FailureKind::Failed, fileErrorMessage()};
    }
    // A trailing part of a frame is no sample.
    samples.bytes.truncate(samples.bytes.size() - samples.bytes.size() % samples.frameBytes());
    return samples;
}

} // namespace sondrel
