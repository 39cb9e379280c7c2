/*
 * Turns the loop dialog's texts into a start and an end point, either strictly for accepting or
 * leniently for a preview, and writes accepted points to the selected sounds. An end of -1 stands
 * for the end of the sound throughout. Points accepted for several sounds have not been measured
 * against any length, so applyLoopPoints tests them per sound and collects refusals as notes while
 * the other sounds go on.
 */
#include "edit/loop_rules.h"

#include "bank/record_rules.h"
#include "bank/sdt_record.h"
#include "edit/field_numbers.h"
#include "edit/record_field_writer.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString StartField = u"loop start point"_s;
const QString EndField = u"loop end point"_s;

// Sounds are numbered from 1 for the user, so index 0 reads as sound 1.
QString perSoundRefusal(const QString &point, const SoundBank &bank, int index) {
    return u"The new loop "_s + point + u" point is too large for sound "_s +
           QString::number(index + 1) + u" ("_s + bank.descriptions.value(index) +
           u"). Value not changed."_s;
}

} // namespace

Result loopPointsAllowed(GameKind kind) {
    if (kind == GameKind::Gta2 || kind == GameKind::Gta3)
        return {};
    return refusal(u"Only GTA2 and GTA3 sounds have loop points."_s);
}

ResultOf<LoopChange> acceptLoopPoints(const LoopFields &fields, int selectedCount,
                                      int32_t firstSize, const SampleFormat &format) {
    // Both texts are parsed before either point is checked, so an unreadable end is reported ahead
    // of a start that is out of range.
    const ResultOf<int32_t> start = wholeNumberField(fields.startText, StartField);
    if (!start)
        return start.failure();
    // The end field counts only when a position is chosen.
    const ResultOf<int32_t> end =
        fields.endOfSound ? ResultOf<int32_t>(-1) : wholeNumberField(fields.endText, EndField);
    if (!end)
        return end.failure();
    // The sizes are known only for one sound; the others are tested as they are written.
    const std::optional<int64_t> size =
        selectedCount == 1 ? std::optional<int64_t>(firstSize) : std::nullopt;
    if (const Result refused = checkLoopStart(*start, size, format); !refused)
        return refused.failure();
    if (fields.endOfSound)
        return LoopChange{*start, -1};
    if (const Result refused = checkLoopEnd(*end, *start, size, format); !refused)
        return refused.failure();
    return LoopChange{*start, *end};
}

ResultOf<LoopChange> loopPreviewPoints(const LoopFields &fields, int32_t size,
                                       const SampleFormat &format) {
    // Text that gives no number, or one outside 32 bits, leaves through silentEnd here, where
    // acceptLoopPoints would refuse with a message naming the field.
    const std::optional<double> typedStart = parseFieldNumber(fields.startText);
    if (!typedStart)
        return silentEnd();
    // Below 0 before rounding: -0.2 is no start either.
    if (*typedStart < 0)
        return checkLoopStart(-1, size, format).failure();
    const std::optional<int32_t> start = toLong(*typedStart);
    if (!start)
        return silentEnd();
    if (const Result refused = checkLoopStart(*start, size, format); !refused)
        return refused.failure();
    if (fields.endOfSound)
        return LoopChange{*start, -1};
    const std::optional<double> typedEnd = parseFieldNumber(fields.endText);
    // An unreadable end and one too large for 32 bits both become nothing, and so share the exit
    // below.
    const std::optional<int32_t> end = typedEnd ? toLong(*typedEnd) : std::nullopt;
    if (!end)
        return silentEnd();
    if (const Result refused = checkLoopEnd(*end, *start, size, format); !refused)
        return refused.failure();
    return LoopChange{*start, *end};
}

ResultOf<Notes> applyLoopPoints(SoundBank &bank, Prompter &prompter,
                                const std::vector<int> &indexes, const LoopChange &change,
                                const std::function<void(int)> &onChanged) {
    RecordFieldWriter writer(bank, u"Loop points"_s);
    // A failure here, such as a kind without loop points, skips the loop and goes straight to
    // finishWriting.
    Result result = startWriting(writer, bank, prompter, indexes, loopPointsAllowed(bank.kind));
    Notes refusals;
    for (auto it = indexes.begin(); result && it != indexes.end(); ++it) {
        const int i = *it;
        const int32_t size = readField(bank.records[i], bank.kind, RecordField::Length);
        // A start that does not fit leaves this sound untouched, its end included, but is no
        // failure: the loop moves on to the next one.
        if (!loopPointFits(change.start, size)) {
            refusals.push_back({MessageIcon::Exclamation, perSoundRefusal(u"start"_s, bank, i)});
            continue;
        }
        // A refused end still lets the start be written.
        const bool withEnd = change.end == -1 || loopPointFits(change.end, size);
        // Checked again against the length on the disk when the change is written: a sound made
        // shorter meanwhile refuses the change.
        result = writer.write(
            i,
            [&change, withEnd, kind = bank.kind, start = perSoundRefusal(u"start"_s, bank, i),
             end = perSoundRefusal(u"end"_s, bank, i)](
                const SdtRecord &record) -> ResultOf<std::vector<FieldWrite>> {
                // The length comes from the record handed to the callback, not from the size read
                // above, which may be out of date by then.
                const int32_t length = readField(record, kind, RecordField::Length);
                if (!loopPointFits(change.start, length))
                    return refusal(start);
                // Only the start is written, so the sound keeps its old end point.
                if (!withEnd)
                    return std::vector<FieldWrite>{{RecordField::LoopStart, change.start}};
                if (change.end != -1 && !loopPointFits(change.end, length))
                    return refusal(end);
                return std::vector<FieldWrite>{{RecordField::LoopStart, change.start},
                                               {RecordField::LoopEnd, change.end}};
            });
        if (!result)
            break;
        onChanged(i);
        // Noted only after the write succeeded, so a failed write does not also report the end.
        if (!withEnd)
            refusals.push_back({MessageIcon::Exclamation, perSoundRefusal(u"end"_s, bank, i)});
    }
    // Reached after a failure too, so the writer is finished with the result and the notes
    // gathered so far.
    return finishWriting(writer, result, std::move(refusals), onChanged);
}

} // namespace sondrel
