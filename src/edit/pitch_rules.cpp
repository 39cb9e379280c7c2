#include "edit/pitch_rules.h"

#include "bank/sdt_record.h"
#include "common/messages.h"
#include "edit/field_numbers.h"
#include "edit/record_field_writer.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString RateField = u"constant sample rate"_s;
const QString PercentField = u"percentage"_s;

// A scaled field that cannot be stored fails the write as a file error.
int32_t scaledOrInvalid(float percent, int32_t value) {
    return ToLong(Scaled(double(percent), value)).value_or(INT32_MIN);
}

} // namespace

QString InvalidSampleRateMessage() {
    return u"Invalid sample rate"_s;
}

ResultOf<PitchChange> AcceptPitch(const PitchFields &fields, PropertyDialogMemory &memory) {
    PitchChange change;
    int32_t rate = 1;
    if (fields.constantSelected) {
        const ResultOf<int32_t> typed = WholeNumberField(fields.constantText, RateField);
        if (!typed)
            return typed.failure();
        rate = *typed;
        change.rate = rate;
        memory.ConstantMode = true;
    } else {
        const ResultOf<double> typed = NumberField(fields.scaleText, PercentField);
        if (!typed)
            return typed.failure();
        memory.ScalePercent = static_cast<float>(*typed);
        change.constant = false;
        change.percent = memory.ScalePercent;
        memory.ConstantMode = false;
    }
    change.scaleVariation = fields.variationTicked;
    memory.ScaleVariation = fields.variationTicked;
    if (rate <= 0)
        return Failure{FailureKind::Invalid, InvalidSampleRateMessage()};
    return change;
}

ResultOf<int32_t> PitchPreviewRate(const PitchFields &fields, int32_t currentRate) {
    const std::optional<double> typed =
        ParseFieldNumber(fields.constantSelected ? fields.constantText : fields.scaleText);
    if (!typed)
        return Failure{FailureKind::Invalid, {}};
    const std::optional<int32_t> rate =
        ToLong(fields.constantSelected ? *typed : Scaled(*typed, currentRate));
    if (!rate)
        return Failure{FailureKind::Invalid, {}};
    if (*rate <= 0)
        return Failure{FailureKind::Invalid, InvalidSampleRateMessage()};
    return *rate;
}

Result ApplyPitch(SoundBank &bank, Prompter &prompter, const std::vector<int> &indexes,
                  const PitchChange &change, const std::function<void(int)> &onChanged) {
    Result result = ConfirmIndexWritable(bank, prompter);
    RecordFieldWriter writer(bank);
    if (result)
        result = writer.open();
    const bool scaleVariation =
        !change.constant && change.scaleVariation && bank.kind == GameKind::Gta2;
    try {
        for (auto it = indexes.begin(); result && it != indexes.end(); ++it) {
            const int i = *it;
            const SdtRecord &record = bank.records.at(i);
            const int32_t rate =
                change.constant
                    ? change.rate
                    : scaledOrInvalid(change.percent,
                                      ReadField(record, bank.kind, RecordField::SampleRate));
            result = writer.write(i, RecordField::SampleRate, rate);
            if (!result)
                break;
            if (scaleVariation) {
                const int32_t range = scaledOrInvalid(
                    change.percent, ReadField(record, bank.kind, RecordField::VariationRange));
                result = writer.write(i, RecordField::VariationRange, range);
            }
            // The rate stays written even when the range then fails.
            onChanged(i);
        }
    } catch (const std::exception &) {
        result = Result::fail(FailureKind::Failed, FileErrorMessage());
    }
    ReportWriteFailure(prompter, result);
    return result;
}

} // namespace sondrel
