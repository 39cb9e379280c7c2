#include "edit/wav_loop.h"

#include "bank/record_rules.h"
#include "bank/sdt_record.h"
#include "common/prompter.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace sondrel {

std::optional<LoopChange> offeredLoop(const SoundBank &bank, int index, const WavLayout &wav,
                                      const SampleLoop &loop, double scale) {
    if (!fieldPositionOf(bank.kind, RecordField::LoopStart) || loop.start < 0 ||
        loop.end <= loop.start)
        return std::nullopt;
    const int frame = frameBytes(SampleFormatOf(bank.kind, bank.sdtTitle, index));
    const auto bytesOf = [&](int64_t frames) {
        return std::llround(double(frames) * scale) * frame;
    };
    const int64_t start = bytesOf(loop.start);
    const int64_t end = loop.end >= wav.frames() ? -1 : bytesOf(loop.end);
    if (start > INT32_MAX || end > INT32_MAX)
        return std::nullopt;
    const SdtRecord &record = bank.records[index];
    const LoopChange change{int32_t(start), int32_t(end)};
    if (change.start == readField(record, bank.kind, RecordField::LoopStart) &&
        change.end == readField(record, bank.kind, RecordField::LoopEnd))
        return std::nullopt;
    return change;
}

bool takesFileLoop(Prompter &prompter, const QString &fileName, const LoopChange &loop) {
    const QLocale locale;
    const QString end = loop.end == -1 ? u"end of sound"_s : locale.toString(loop.end);
    const QString question =
        u"'%1' has a loop from %2 to %3. Use it?"_s.arg(fileName, locale.toString(loop.start), end);
    return prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo,
                             Answer::Yes) == Answer::Yes;
}

} // namespace sondrel
