#include "edit/pitch_rules.h"

#include "bank/sdt_record.h"
#include "edit/field_numbers.h"
#include "edit/record_field_writer.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString RateField = u"constant sample rate"_s;
const QString PercentField = u"percentage"_s;

// A scaled field that cannot be stored fails the write as a file error.
int32_t scaledOrInvalid(float percent, int32_t value) {
    return toLong(scaled(double(percent), value)).value_or(INT32_MIN);
}

} // namespace

QString invalidSampleRateMessage() {
    return u"Invalid sample rate"_s;
}

ResultOf<PitchChange> acceptPitch(const PitchFields &fields, PropertyDialogMemory &memory) {
    PitchChange change;
    int32_t rate = 1;
    if (fields.constantSelected) {
        const ResultOf<int32_t> typed = wholeNumberField(fields.constantText, RateField);
        if (!typed)
            return typed.failure();
        rate = *typed;
        change.rate = rate;
        memory.ConstantMode = true;
    } else {
        const ResultOf<double> typed = numberField(fields.scaleText, PercentField);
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
        return refusal(invalidSampleRateMessage());
    return change;
}

ResultOf<int32_t> pitchPreviewRate(const PitchFields &fields, int32_t currentRate) {
    const std::optional<double> typed =
        parseFieldNumber(fields.constantSelected ? fields.constantText : fields.scaleText);
    if (!typed)
        return silentEnd();
    const std::optional<int32_t> rate =
        toLong(fields.constantSelected ? *typed : scaled(*typed, currentRate));
    if (!rate)
        return silentEnd();
    if (*rate <= 0)
        return refusal(invalidSampleRateMessage());
    return *rate;
}

ResultOf<Notes> applyPitch(SoundBank &bank, Prompter &prompter, const std::vector<int> &indexes,
                           const PitchChange &change, const std::function<void(int)> &onChanged) {
    RecordFieldWriter writer(bank);
    Result result = startWriting(writer, bank, prompter, indexes);
    const bool scaleVariation =
        !change.constant && change.scaleVariation && bank.kind == GameKind::Gta2;
    // A scaled rate is worked out from the rate on the disk when the change is written.
    const FieldRule scaledFields = [&change, scaleVariation,
                                    kind = bank.kind](const SdtRecord &record) {
        std::vector<FieldWrite> fields{
            {RecordField::SampleRate,
             scaledOrInvalid(change.percent, readField(record, kind, RecordField::SampleRate))}};
        if (scaleVariation)
            fields.push_back(
                {RecordField::VariationRange,
                 scaledOrInvalid(change.percent,
                                 readField(record, kind, RecordField::VariationRange))});
        return ResultOf<std::vector<FieldWrite>>(fields);
    };
    for (auto it = indexes.begin(); result && it != indexes.end(); ++it) {
        const int i = *it;
        result = change.constant ? writer.write(i, {{RecordField::SampleRate, change.rate}})
                                 : writer.write(i, scaledFields);
        if (result)
            onChanged(i);
    }
    return finishWriting(writer, result, {}, onChanged);
}

} // namespace sondrel
