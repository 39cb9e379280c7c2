#include "edit/loop_rules.h"

#include "bank/sdt_record.h"
#include "common/messages.h"
#include "edit/field_numbers.h"
#include "edit/record_field_writer.h"

#include <stdexcept>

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

Failure refusal(const QString &message) {
    return {FailureKind::Invalid, message};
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

Result LoopPointsAllowed(GameKind kind) {
    if (kind == GameKind::Gta2 || kind == GameKind::Gta3)
        return {};
    return Result::fail(FailureKind::Invalid, u"Only GTA2 and GTA3 sounds have loop points."_s);
}

ResultOf<LoopChange> AcceptLoopPoints(const LoopFields &fields, int selectedCount,
                                      int32_t firstSize) {
    const ResultOf<int32_t> start = WholeNumberField(fields.startText, StartField);
    if (!start)
        return start.failure();
    // The end field counts only when a position is chosen.
    const ResultOf<int32_t> end =
        fields.endOfSound ? ResultOf<int32_t>(-1) : WholeNumberField(fields.endText, EndField);
    if (!end)
        return end.failure();
    const bool one = selectedCount == 1;
    if (*start < 0)
        return refusal(invalidStart());
    if (one && *start > firstSize)
        return refusal(startTooLarge());
    if (fields.endOfSound)
        return LoopChange{*start, -1};
    if (const auto refused = endRefusal(*start, *end, one ? std::optional(firstSize) : std::nullopt))
        return *refused;
    return LoopChange{*start, *end};
}

ResultOf<LoopChange> LoopPreviewPoints(const LoopFields &fields, int32_t size) {
    const std::optional<double> typedStart = ParseFieldNumber(fields.startText);
    if (!typedStart)
        return Failure{FailureKind::Invalid, {}};
    if (*typedStart < 0)
        return refusal(invalidStart());
    const std::optional<int32_t> start = ToLong(*typedStart);
    if (!start)
        return Failure{FailureKind::Invalid, {}};
    if (*start > size)
        return refusal(startTooLarge());
    if (fields.endOfSound)
        return LoopChange{*start, -1};
    const std::optional<double> typedEnd = ParseFieldNumber(fields.endText);
    const std::optional<int32_t> end = typedEnd ? ToLong(*typedEnd) : std::nullopt;
    if (!end)
        return Failure{FailureKind::Invalid, {}};
    if (const auto refused = endRefusal(*start, *end, size))
        return *refused;
    return LoopChange{*start, *end};
}

Result ApplyLoopPoints(SoundBank &bank, Prompter &prompter, const std::vector<int> &indexes,
                       const LoopChange &change, const std::function<void(int)> &onChanged) {
    Result result = LoopPointsAllowed(bank.kind);
    if (!result) {
        prompter.message(MessageIcon::Exclamation, result.failure().message);
        return result;
    }
    result = ConfirmIndexWritable(bank, prompter);
    RecordFieldWriter writer(bank);
    if (result)
        result = writer.open();
    try {
        for (auto it = indexes.begin(); result && it != indexes.end(); ++it) {
            const int i = *it;
            const int32_t size = ReadField(bank.records.at(i), bank.kind, RecordField::Length);
            if (change.start > size) {
                prompter.message(MessageIcon::Exclamation, perSoundRefusal(u"start"_s, bank, i));
                continue;
            }
            result = writer.write(i, RecordField::LoopStart, change.start);
            if (!result)
                break;
            if (change.end == -1 || change.end <= size)
                result = writer.write(i, RecordField::LoopEnd, change.end);
            else
                prompter.message(MessageIcon::Exclamation, perSoundRefusal(u"end"_s, bank, i));
            // The start stays written even when the end then fails.
            onChanged(i);
        }
    } catch (const std::exception &) {
        result = Result::fail(FailureKind::Failed, FileErrorMessage());
    }
    ReportWriteFailure(prompter, result);
    return result;
}

} // namespace sondrel
