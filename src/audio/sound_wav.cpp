/*
 * Builds WAV files from sounds in a bank. soundWavLayout() works out the header and the stretch of
 * the data file to put behind it, touching no file itself; WriteSoundWav() opens the data file,
 * passes its size in and copies that stretch out. Preview overrides take precedence over the
 * values in the record.
 */
#include "audio/sound_wav.h"

#include "audio/wav_format.h"
#include "bank/bank_reader.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/stream_copy.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace sondrel {

namespace {

struct Section {
    int64_t start;
    int64_t length;
};

Section sectionOf(GameKind kind, const PreviewOverrides &overrides, const SdtRecord &record,
                  bool loopSection) {
    const auto field = [&](RecordField f) -> int64_t { return readField(record, kind, f); };
    const int64_t offset = field(RecordField::Offset);
    const int64_t length = field(RecordField::Length);
    // GameKind::Gta gets the whole sound even when its loop is asked for.
    if (!loopSection || kind == GameKind::Gta)
        return {offset, length};

    // The end override counts only together with a start override. Offset 5000, length 1000, start
    // override 200 and end override -1 give start 5200 and length 800.
    if (overrides.loopStartOverride >= 0) {
        const int64_t end = overrides.loopEndOverride == -1 ? length : overrides.loopEndOverride;
        return {offset + overrides.loopStartOverride, end - overrides.loopStartOverride};
    }
    const int64_t loopStart = field(RecordField::LoopStart);
    const int64_t loopEnd = field(RecordField::LoopEnd);
    // An end before the start makes the length negative; soundWavLayout() refuses that.
    return {offset + loopStart, (loopEnd == -1 ? length : loopEnd) - loopStart};
}

int64_t rateOf(GameKind kind, const PreviewOverrides &overrides, std::mt19937 &random,
               const SdtRecord &record, bool randomPitch) {
    // The first match wins: a fixed rate, then a variation offset, then the random pitch. The
    // generator advances only in the last case, so the other paths leave its sequence as it was.
    if (overrides.rateOverride >= 1)
        return overrides.rateOverride;
    const int64_t rate = readField(record, kind, RecordField::SampleRate);
    if (overrides.variationOffset != 0)
        return rate + overrides.variationOffset;
    if (!randomPitch || kind != GameKind::Gta2)
        return rate;
    const int64_t range = readField(record, kind, RecordField::VariationRange);
    const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    // With rate 22050 and range 100, r is spread over 201 whole rates from 21950: 0 gives 21950,
    // 0.5 gives 22050 and 0.999 gives 22150.
    return static_cast<int64_t>(
        std::floor(double(r) * double(2 * range + 1) + double(rate - range)));
}

} // namespace

ResultOf<SoundWavLayout> soundWavLayout(const SoundBank &bank,
                                        const PreviewOverrides &previewOverrides,
                                        std::mt19937 &random, int index, const QString &sdtPath,
                                        bool loopSection, bool randomPitch, int64_t rawSize) {
    const Failure fileError{FailureKind::Failed, fileErrorMessage()};
    if (index < 0 || index >= bank.count())
        return fileError;
    const SdtRecord &record = bank.records[index];
    const SampleFormat format = SampleFormatOf(bank.kind, QFileInfo(sdtPath).fileName(), index);
    const Section section = sectionOf(bank.kind, previewOverrides, record, loopSection);
    if (section.length < 0 || section.start < 0)
        return fileError;
    // A section running past the end of the data file is shortened. The header is made from this
    // length, so it agrees with the bytes copied later.
    const int64_t available = std::clamp<int64_t>(rawSize - section.start, 0, section.length);
    const int64_t rate = rateOf(bank.kind, previewOverrides, random, record, randomPitch);
    // An offset or random variation can push the rate out of range, so it is checked before the
    // narrowing cast.
    if (rate < 0 || rate > INT32_MAX)
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    ResultOf<QByteArray> header =
        wavHeader(static_cast<int32_t>(rate), format.channels, format.bits, available);
    if (!header)
        return header.failure();
    return SoundWavLayout{std::move(*header), section.start, available};
}

Result WriteSoundWav(const SoundBank &bank, const PreviewOverrides &previewOverrides,
                     std::mt19937 &random, const QString &outputPath, int index,
                     const QString &sdtPath, bool loopSection, bool randomPitch) {
    const Failure fileError{FailureKind::Failed, fileErrorMessage()};
    if (index < 0 || index >= bank.count())
        return fileError;
    const QString derivedRaw = derivedRawPath(sdtPath);
    // The search may settle on a name in other letter case, while the message below names the
    // derived path.
    QFile raw(findFileAnyCase(derivedRaw));
    if (!QFileInfo(raw.fileName()).isFile())
        return Result({FailureKind::NotFound, cannotFindMessage(derivedRaw)});
    if (!raw.open(QIODevice::ReadOnly))
        return fileError;
    // Worked out before the old output is deleted, so a bad index, section or rate leaves that
    // file in place.
    const ResultOf<SoundWavLayout> layout = soundWavLayout(
        bank, previewOverrides, random, index, sdtPath, loopSection, randomPitch, raw.size());
    if (!layout)
        return layout.failure();

    DeleteIfExists(outputPath);
    QFile out(outputPath);
    // The order matters: header first, then the samples from the section's start. The closing
    // flush brings out write errors that buffering would otherwise hold back until after success
    // was returned.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(layout->header) != layout->header.size() || !raw.seek(layout->start) ||
        !copyBytes(raw, out, layout->length) || !out.flush())
        return fileError;
    return {};
}

} // namespace sondrel
