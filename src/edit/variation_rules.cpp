/*
 * Works out, tests and stores pitch variation ranges, given either as one number or as a
 * percentage of the range a sound already has. acceptVariation turns the dialog's fields into a
 * VariationChange, variationPreviewOffset turns the same fields into an offset for playing, and
 * applyVariation writes an accepted change sound by sound. A range can be tested against a rate
 * only where the rate is known, so a change accepted for several sounds may still be turned down
 * for some of them during writing.
 */
#include "edit/variation_rules.h"

#include "bank/record_rules.h"
#include "bank/sdt_record.h"
#include "edit/field_numbers.h"
#include "edit/record_field_writer.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString RangeField = u"constant pitch variation range"_s;
const QString PercentField = u"percentage"_s;

QString perSoundRefusal(const SoundBank &bank, int index) {
    return u"The new pitch variation range is too large for sound "_s + QString::number(index + 1) +
           u" ("_s + bank.descriptions.value(index) + u"). Value not changed."_s;
}

// The new range of the sound the dialog opened on, as a whole number that may not fit 32 bits.
ResultOf<double> typedRange(const VariationFields &fields, const VariationTarget &target) {
    if (fields.constantSelected) {
        const ResultOf<int32_t> typed = wholeNumberField(fields.constantText, RangeField);
        if (!typed)
            return typed.failure();
        return double(*typed);
    }
    const ResultOf<double> percent = numberField(fields.scaleText, PercentField);
    if (!percent)
        return percent.failure();
    // The percentage is taken of the range the opened sound has now: 50 with a range of 400 asks
    // for 200.
    return scaled(*percent, target.range);
}

} // namespace

Result variationAllowed(GameKind kind) {
    if (kind == GameKind::Gta2)
        return {};
    return refusal(u"Only GTA2 sounds have a pitch variation range."_s);
}

ResultOf<VariationChange> acceptVariation(const VariationFields &fields,
                                          const VariationTarget &target,
                                          PropertyDialogMemory &memory) {
    const ResultOf<double> range = typedRange(fields, target);
    if (!range)
        return range.failure();
    // The rate is known only for one sound; the others are tested as they are written.
    if (target.selectedCount == 1 && !variationFits(*range, target.rate))
        return checkVariation(*range, target.rate).failure();
    VariationChange change;
    if (fields.constantSelected) {
        // The cast loses nothing: in constant mode typedRange made this double from an int32_t.
        change.range = static_cast<int32_t>(*range);
        memory.ConstantMode = true;
    } else {
        // The dereference relies on typedRange having already taken a number from this same text.
        memory.ScalePercent = static_cast<float>(*parseFieldNumber(fields.scaleText));
        memory.ConstantMode = false;
        change.constant = false;
        change.percent = memory.ScalePercent;
        // Each sound's own range is tested when it is written.
        change.range = 1;
    }
    if (const Result refused = checkVariation(change.range, std::nullopt); !refused)
        return refused.failure();
    return change;
}

ResultOf<int32_t> variationPreviewOffset(const VariationFields &fields,
                                         const VariationTarget &target, VariationPreview which) {
    // The constant field is read and tested first in either mode, so it has to hold a usable
    // number even when the percentage is selected.
    const std::optional<double> constant = parseFieldNumber(fields.constantText);
    if (!constant)
        return silentEnd();
    if (const Result refused = checkVariation(roundHalfEven(*constant), std::nullopt); !refused)
        return refused.failure();
    const std::optional<double> typed =
        parseFieldNumber(fields.constantSelected ? fields.constantText : fields.scaleText);
    const std::optional<int32_t> range =
        typed ? toLong(fields.constantSelected ? *typed : scaled(*typed, target.range))
              : std::nullopt;
    if (!range)
        return silentEnd();
    // Widened before the sign is turned, because the negative of INT32_MIN does not fit in 32
    // bits. A range of 500 gives -500 for Lowest and 500 for Highest.
    const int64_t offset = which == VariationPreview::Lowest ? -int64_t(*range) : *range;
    // Mean goes through this test with the full range too, so a range that is too large is refused
    // for it as well, although its own offset is 0.
    if (const Result refused = checkVariation(double(std::abs(offset)), target.rate); !refused)
        return refused.failure();
    return which == VariationPreview::Mean ? 0 : static_cast<int32_t>(offset);
}

ResultOf<Notes> applyVariation(SoundBank &bank, Prompter &prompter, const std::vector<int> &indexes,
                               const VariationChange &change,
                               const std::function<void(int)> &onChanged) {
    RecordFieldWriter writer(bank, u"Variation range"_s);
    // A failed start skips the loop but still reaches finishWriting, which is given the result
    // together with the notes.
    Result result = startWriting(writer, bank, prompter, indexes, variationAllowed(bank.kind));
    Notes refusals;
    // Works from the record it is handed, so a percentage applies to the range in that record: the
    // bank's own for the first test, the writer's for the second.
    const auto rangeOf = [&change, kind = bank.kind](const SdtRecord &record) {
        return change.constant ? change.range
                               : scaled(double(change.percent),
                                        readField(record, kind, RecordField::VariationRange));
    };
    for (auto it = indexes.begin(); result && it != indexes.end(); ++it) {
        const int i = *it;
        // A sound that fails here is noted and passed over, and the loop goes on. A write that
        // fails ends the loop, and the sounds after it are not tried.
        if (!variationFits(rangeOf(bank.records[i]),
                           readField(bank.records[i], bank.kind, RecordField::SampleRate))) {
            refusals.push_back({MessageIcon::Exclamation, perSoundRefusal(bank, i)});
            continue;
        }
        // Checked again against the rate on the disk when the change is written. A range below
        // the 32-bit range cannot be stored: the write fails as a file error.
        result = writer.write(i, [&rangeOf, kind = bank.kind,
                                  refusal = perSoundRefusal(bank, i)](const SdtRecord &record) {
            const double range = rangeOf(record);
            // The captured text hides the function of the same name, hence the qualified call to
            // sondrel::refusal.
            if (!variationFits(range, readField(record, kind, RecordField::SampleRate)))
                return ResultOf<std::vector<FieldWrite>>(sondrel::refusal(refusal));
            return ResultOf<std::vector<FieldWrite>>(std::vector<FieldWrite>{
                {RecordField::VariationRange, toLong(range).value_or(INT32_MIN)}});
        });
        if (result)
            onChanged(i);
    }
    return finishWriting(writer, result, std::move(refusals), onChanged);
}

} // namespace sondrel
