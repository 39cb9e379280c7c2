#include "audio/sound_wav.h"

#include "audio/wav_format.h"
#include "bank/any_case_file.h"
#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "common/stream_copy.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace sondrel {

namespace {

struct Section {
    int64_t start;
    int64_t length;
};

Section sectionOf(const AppState &state, const SdtRecord &record, bool loopSection) {
    const GameKind kind = state.bank.kind;
    const auto field = [&](RecordField f) -> int64_t { return ReadField(record, kind, f); };
    const int64_t offset = field(RecordField::Offset);
    const int64_t length = field(RecordField::Length);
    if (!loopSection || kind == GameKind::Gta)
        return {offset, length};

    const PreviewOverrides &overrides = state.previewOverrides;
    if (overrides.loopStartOverride >= 0) {
        const int64_t end = overrides.loopEndOverride == -1 ? length : overrides.loopEndOverride;
        return {offset + overrides.loopStartOverride, end - overrides.loopStartOverride};
    }
    const int64_t loopStart = field(RecordField::LoopStart);
    const int64_t loopEnd = field(RecordField::LoopEnd);
    return {offset + loopStart, (loopEnd == -1 ? length : loopEnd) - loopStart};
}

int64_t rateOf(AppState &state, const SdtRecord &record, bool randomPitch) {
    const GameKind kind = state.bank.kind;
    const PreviewOverrides &overrides = state.previewOverrides;
    if (overrides.rateOverride >= 1)
        return overrides.rateOverride;
    const int64_t rate = ReadField(record, kind, RecordField::SampleRate);
    if (overrides.variationOffset != 0)
        return rate + overrides.variationOffset;
    if (!randomPitch || kind != GameKind::Gta2)
        return rate;
    const int64_t range = ReadField(record, kind, RecordField::VariationRange);
    const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(state.random);
    return static_cast<int64_t>(
        std::floor(double(r) * double(2 * range + 1) + double(rate - range)));
}

} // namespace

bool WriteSoundWav(AppState &state, Prompter &prompter, const QString &outputPath, int index,
                   const QString &sdtPath, bool loopSection, bool randomPitch) {
    try {
        const SdtRecord &record = state.bank.records.at(index);
        const SampleFormat format =
            SampleFormatOf(state.bank.kind, QFileInfo(sdtPath).fileName(), index);
        const Section section = sectionOf(state, record, loopSection);

        const QString derivedRaw = DerivedRawPath(sdtPath);
        QFile raw(FindFileAnyCase(derivedRaw));
        if (!QFileInfo(raw.fileName()).isFile()) {
            prompter.message(MessageIcon::Critical, CannotFindMessage(derivedRaw));
            return false;
        }
        if (section.length < 0 || section.start < 0 || !raw.open(QIODevice::ReadOnly))
            throw std::runtime_error("unreadable section");
        // A section that runs past the data file is written with the bytes that exist.
        const int64_t available =
            std::clamp<int64_t>(raw.size() - section.start, 0, section.length);
        const int64_t rate = rateOf(state, record, randomPitch);
        if (rate < 0 || rate > INT32_MAX)
            throw std::invalid_argument("rate cannot be encoded");
        const QByteArray header =
            WavHeader(static_cast<int32_t>(rate), format.channels, format.bits, available);

        DeleteIfExists(outputPath);
        QFile out(outputPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(header) != header.size() || !raw.seek(section.start) ||
            !CopyBytes(raw, out, available) || !out.flush())
            throw std::runtime_error("write failed");
        return true;
    } catch (const std::exception &) {
        prompter.message(MessageIcon::Critical, FileErrorMessage());
        return false;
    }
}

} // namespace sondrel
