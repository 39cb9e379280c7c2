#include "edit/loop_rules.h"

#include "bank/sdt_record.h"
#include "edit/field_numbers.h"
#include "edit/record_field_writer.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString StartField = u"loop start point"_s;
const QString EndField = u"loop end point"_s;

QString invalidStart() {
    return u"Invalid loop start point"_s;
}
QString invalidEnd() {
    return u"Invalid loop end point"_s;
}
QString startTooLarge() {
    return u"Loop start point is too large for sound"_s;
}
QString endTooLarge() {
    return u"Loop end point is too large for sound"_s;
}
QString endBeforeStart() {
    return u"Loop end point cannot be less than loop start point"_s;
}

QString perSoundRefusal(const QString &point, const SoundBank &bank, int index) {
    return u"The new loop "_s + point + u" point is too large for sound "_s +
           QString::number(index + 1) + u" ("_s + bank.descriptions.value(index) +
           u"). Value not changed."_s;
}

// The end point when a position is chosen: not below 0, not below the start, and, when a size is
// given, not beyond it.
std::optional<Failure> endRefusal(int32_t start, int32_t end, std::optional<int32_t> size) {
    if (end < 0)
        return refusal(invalidEnd());
    if (end < start)
        return refusal(endBeforeStart());
    if (size && end > *size)
        return refusal(endTooLarge());
    return std::nullopt;
}

} // namespace

Result loopPointsAllowed(GameKind kind) {
    if (kind == GameKind::Gta2 || kind == GameKind::Gta3)
        return {};
    return refusal(u"Only GTA2 and GTA3 sounds have loop points."_s);
}

ResultOf<LoopChange> acceptLoopPoints(const LoopFields &fields, int selectedCount,
                                      int32_t firstSize) {
    const ResultOf<int32_t> start = wholeNumberField(fields.startText, StartField);
    if (!start)
        return start.failure();
    // The end field counts only when a position is chosen.
    const ResultOf<int32_t> end =
        fields.endOfSound ? ResultOf<int32_t>(-1) : wholeNumberField(fields.endText, EndField);
    if (!end)
        return end.failure();
    const bool one = selectedCount == 1;
    if (*start < 0)
        return refusal(invalidStart());
    if (one && *start > firstSize)
        return refusal(startTooLarge());
    if (fields.endOfSound)
        return LoopChange{*start, -1};
    if (const auto refused =
            endRefusal(*start, *end, one ? std::optional(firstSize) : std::nullopt))
        return *refused;
    return LoopChange{*start, *end};
}

ResultOf<LoopChange> loopPreviewPoints(const LoopFields &fields, int32_t size) {
    const std::optional<double> typedStart = parseFieldNumber(fields.startText);
    if (!typedStart)
        return silentEnd();
    if (*typedStart < 0)
        return refusal(invalidStart());
    const std::optional<int32_t> start = toLong(*typedStart);
    if (!start)
        return silentEnd();
    if (*start > size)
        return refusal(startTooLarge());
    if (fields.endOfSound)
        return LoopChange{*start, -1};
    const std::optional<double> typedEnd = parseFieldNumber(fields.endText);
    const std::optional<int32_t> end = typedEnd ? toLong(*typedEnd) : std::nullopt;
    if (!end)
        return silentEnd();
    if (const auto refused = endRefusal(*start, *end, size))
        return *refused;
    return LoopChange{*start, *end};
}

ResultOf<Notes> applyLoopPoints(SoundBank &bank, Prompter &prompter,
                                const std::vector<int> &indexes, const LoopChange &change,
                                const std::function<void(int)> &onChanged) {
    RecordFieldWriter writer(bank);
    Result result = startWriting(writer, bank, prompter, indexes, loopPointsAllowed(bank.kind));
    Notes refusals;
    for (auto it = indexes.begin(); result && it != indexes.end(); ++it) {
        const int i = *it;
        const int32_t size = readField(bank.records[i], bank.kind, RecordField::Length);
        if (change.start > size) {
            refusals.push_back({MessageIcon::Exclamation, perSoundRefusal(u"start"_s, bank, i)});
            continue;
        }
        // A refused end still lets the start be written.
        const bool withEnd = change.end == -1 || change.end <= size;
        // Checked again against the length on the disk when the change is written: a sound made
        // shorter meanwhile refuses the change.
        result = writer.write(
            i,
            [&change, withEnd, kind = bank.kind, start = perSoundRefusal(u"start"_s, bank, i),
             end = perSoundRefusal(u"end"_s, bank, i)](
                const SdtRecord &record) -> ResultOf<std::vector<FieldWrite>> {
                const int32_t length = readField(record, kind, RecordField::Length);
                if (change.start > length)
                    return Failure{FailureKind::Invalid, start};
                if (!withEnd)
                    return std::vector<FieldWrite>{{RecordField::LoopStart, change.start}};
                if (change.end != -1 && change.end > length)
                    return Failure{FailureKind::Invalid, end};
                return std::vector<FieldWrite>{{RecordField::LoopStart, change.start},
                                               {RecordField::LoopEnd, change.end}};
            });
        if (!result)
            break;
        onChanged(i);
        if (!withEnd)
            refusals.push_back({MessageIcon::Exclamation, perSoundRefusal(u"end"_s, bank, i)});
    }
    return finishWriting(writer, result, std::move(refusals), onChanged);
}

} // namespace sondrel
