/*
 * Turns the text typed for a pitch change into new sample rates and writes them to the selected
 * sounds. acceptPitch checks the fields and gives a PitchChange, which applyPitch carries out
 * through a RecordFieldWriter; pitchPreviewRate reads the same fields but changes nothing.
 * applyPitch first judges the sounds on the records in memory, then asks one question about the
 * GTA2 sounds in doubt, then patches the records, and finishWriting puts them into the index file.
 * That order matters: a No must come before the first record is patched.
 */
#include "edit/pitch_rules.h"

#include "bank/record_rules.h"
#include "bank/row_texts.h"
#include "bank/sdt_record.h"
#include "common/messages.h"
#include "edit/field_numbers.h"
#include "edit/record_field_writer.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString RateField = u"constant sample rate"_s;
const QString PercentField = u"percentage"_s;

// A scaled field that cannot be stored fails the write as a file error.
int32_t scaledOrInvalid(float percent, int32_t value) {
    // INT32_MIN doubles as the mark for a result that does not fit 32 bits; applyPitch looks for
    // it before it judges a rate.
    return toLong(scaled(double(percent), value)).value_or(INT32_MIN);
}

// Indexes count from 0 and messages from 1: index 0, described as Door open, reads "1 (Door
// open)".
QString soundNamed(const SoundBank &bank, int index) {
    return QString::number(index + 1) + u" ("_s + bank.descriptions.value(index) + u")"_s;
}

QString perSoundRateRefusal(const SoundBank &bank, int index, const Failure &refused) {
    return u"The new sample rate is not valid for sound "_s + soundNamed(bank, index) +
           u". Value not changed."_s + lineBreak() + refused.message;
}

QString variationQuestion(const SoundBank &bank, const std::vector<int> &indexes) {
    QStringList sounds;
    for (int index : indexes)
        sounds.append(soundNamed(bank, index));
    return (indexes.size() == 1 ? u"The new sample rate of sound "_s
                                : u"The new sample rates of sounds "_s) +
           sounds.join(u", "_s) +
           (indexes.size() == 1 ? u" would not be above its pitch variation range"_s
                                : u" would not be above their pitch variation ranges"_s) +
           u": the game would play below 0 Hz."_s + lineBreak() + lineBreak() +
           u"Do you want to change the sample rate anyway?"_s;
}

} // namespace

// Text that is not a number returns before the memory is touched, so the dialog's remembered mode
// changes only once the field has been read.
ResultOf<PitchChange> acceptPitch(const PitchFields &fields, PropertyDialogMemory &memory,
                                  const SampleFormat &format) {
    PitchChange change;
    // Stays 1 in percentage mode, where no single rate exists yet, so the check at the end then
    // judges this 1 and not a scaled rate.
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
        // The change takes its percentage from the remembered float, so both hold the same rounded
        // value.
        memory.ScalePercent = static_cast<float>(*typed);
        change.constant = false;
        change.percent = memory.ScalePercent;
        memory.ConstantMode = false;
    }
    change.scaleVariation = fields.variationTicked;
    memory.ScaleVariation = fields.variationTicked;
    // Each sound's scaled rate is tested when it is written.
    if (const Result refused = checkRate(rate, format); !refused)
        return refused.failure();
    return change;
}

// Text that is no number, or a rate beyond 32 bits, ends the preview silently; a rate that
// checkRate refuses comes back with its message.
ResultOf<int32_t> pitchPreviewRate(const PitchFields &fields, int32_t currentRate,
                                   const SampleFormat &format) {
    const std::optional<double> typed =
        parseFieldNumber(fields.constantSelected ? fields.constantText : fields.scaleText);
    if (!typed)
        return silentEnd();
    const std::optional<int32_t> rate =
        toLong(fields.constantSelected ? *typed : scaled(*typed, currentRate));
    if (!rate)
        return silentEnd();
    if (const Result refused = checkRate(*rate, format); !refused)
        return refused.failure();
    return *rate;
}

ResultOf<Notes> applyPitch(SoundBank &bank, Prompter &prompter, const std::vector<int> &indexes,
                           const PitchChange &change, const std::function<void(int)> &onChanged) {
    RecordFieldWriter writer(bank, u"Pitch"_s);
    // This also checks that the indexes lie within the bank, which the loops below rely on when
    // they use bank.records[i] directly.
    Result result = startWriting(writer, bank, prompter, indexes);
    if (!result)
        return result.failure();
    // The tick is copied into the change in constant mode too, so it has to be ruled out here: a
    // range is scaled only along with a scaled rate, and only for GTA2.
    const bool scaleVariation =
        !change.constant && change.scaleVariation && bank.kind == GameKind::Gta2;
    const auto newFields = [&change, scaleVariation, kind = bank.kind](const SdtRecord &record) {
        const int32_t rate =
            change.constant
                ? change.rate
                : scaledOrInvalid(change.percent, readField(record, kind, RecordField::SampleRate));
        // The rate goes first and the range, if there is one, last; the judging loop picks them
        // out with front() and back().
        std::vector<FieldWrite> fields{{RecordField::SampleRate, rate}};
        if (scaleVariation)
            fields.push_back(
                {RecordField::VariationRange,
                 scaledOrInvalid(change.percent,
                                 readField(record, kind, RecordField::VariationRange))});
        return fields;
    };
    // Judged on the records as read: a rate a sound cannot play keeps its old one, and a GTA2
    // range the new rate leaves no room for is asked about, as the variation dialog refuses it.
    Notes refusals;
    std::vector<int> written;
    std::vector<int> belowZero;
    for (const int i : indexes) {
        const std::vector<FieldWrite> fields = newFields(bank.records[i]);
        const int32_t rate = fields.front().value;
        // A rate outside 32 bits cannot be stored at all: the write fails as a file error.
        if (rate != INT32_MIN) {
            if (const Result refused = checkRate(rate, SampleFormatOf(bank.kind, bank.sdtTitle, i));
                !refused) {
                // The sound is left out of the written list but the others go on, so one refused
                // rate costs only a note.
                refusals.push_back(
                    {MessageIcon::Exclamation, perSoundRateRefusal(bank, i, refused.failure())});
                continue;
            }
        }
        // The range the sound will have after the change: at 50 percent, a rate of 22000 and a
        // range of 2000 are compared as 11000 and 1000. With the range left alone, the stored 2000
        // is compared with the new rate. The 0 for other games is never tested.
        const int32_t range = scaleVariation                ? fields.back().value
                              : bank.kind == GameKind::Gta2 ? readField(bank.records[i], bank.kind,
                                                                        RecordField::VariationRange)
                                                            : 0;
        if (bank.kind == GameKind::Gta2 && rate != INT32_MIN && !variationFits(range, rate))
            belowZero.push_back(i);
        written.push_back(i);
    }
    // One question covers the whole list, and anything but Yes drops the change for the sounds
    // that had room as well.
    if (!belowZero.empty() &&
        prompter.question(MessageIcon::Exclamation, variationQuestion(bank, belowZero),
                          QuestionButtons::YesNo, Answer::No) != Answer::Yes)
        return cancelled();
    // A scaled rate is worked out from the rate on the disk when the change is written.
    const FieldRule scaledFields = [&newFields](const SdtRecord &record) {
        // newFields is held by reference and the writer keeps copies of this rule until
        // finishWriting commits, so newFields and change must both outlive that call.
        return ResultOf<std::vector<FieldWrite>>(newFields(record));
    };
    // Stops at the first sound that fails. onChanged runs here while only the record in memory is
    // new; if the commit fails later, finishWriting calls it again for the old values.
    for (auto it = written.begin(); result && it != written.end(); ++it) {
        const int i = *it;
        result = change.constant ? writer.write(i, {{RecordField::SampleRate, change.rate}})
                                 : writer.write(i, scaledFields);
        if (result)
            onChanged(i);
    }
    // Called after a failed write too, so that the sounds noted before it still reach the file.
    return finishWriting(writer, result, std::move(refusals), onChanged);
}

} // namespace sondrel
