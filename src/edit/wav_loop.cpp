/*
 * Finds the loop stored in a WAV file and decides whether it is worth offering for a sound.
 * readWavFileLoop gets the loop in frames; offeredLoop and offeredSaLoop turn it into byte offsets
 * through loopInBytes and drop it when it would change nothing; takesFileLoop and takesSaFileLoop
 * put the question to the user. An empty optional along the way means that there is nothing to
 * offer.
 */
#include "edit/wav_loop.h"

#include "audio/smpl_chunk.h"
#include "bank/record_rules.h"
#include "bank/sdt_record.h"
#include "common/prompter.h"

#include <QIODevice>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The loop in bytes of frames of frame bytes, scaled; the end -1 when it is the file's last
// frame. Nothing when it holds no frame or lies beyond 32 bits.
std::optional<LoopChange> loopInBytes(const WavLayout &wav, const SampleLoop &loop, double scale,
                                      int frame) {
    // The end is one past the loop's last frame, so an end equal to the start is an empty loop.
    if (loop.start < 0 || loop.end <= loop.start)
        return std::nullopt;
    // Rounds to whole frames before multiplying, so the offset falls on a frame boundary. Frame
    // 1001 at scale 0.5 is 500.5, rounded to 501; with 2-byte frames that gives 1002, not 1001.
    const auto bytesOf = [&](int64_t frames) {
        return std::llround(double(frames) * scale) * frame;
    };
    const int64_t start = bytesOf(loop.start);
    const int64_t end = loop.end >= wav.frames() ? -1 : bytesOf(loop.end);
    if (start > INT32_MAX || end > INT32_MAX)
        return std::nullopt;
    return LoopChange{int32_t(start), int32_t(end)};
}

QString askedLoop(const QString &fileName, const LoopChange &loop) {
    const QLocale locale;
    const QString end = loop.end == -1 ? u"end of sound"_s : locale.toString(loop.end);
    // One call with three arguments fills the places in a single pass, so a '%2' in the file name
    // stays as it is.
    return u"'%1' has a loop from %2 to %3."_s.arg(fileName, locale.toString(loop.start), end);
}

bool yes(Prompter &prompter, const QString &question) {
    return prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo,
                             Answer::Yes) == Answer::Yes;
}

} // namespace

std::optional<WavFileLoop> readWavFileLoop(QIODevice &file) {
    // Reading starts from the beginning and leaves the position moved, so a caller that needs its
    // place has to restore it.
    if (!file.seek(0))
        return std::nullopt;
    const ResultOf<WavLayout> layout = walkWav(file, file.size());
    // A rate of 0 counts as no loop, because the import divides by it.
    if (!layout || layout->rate == 0)
        return std::nullopt;
    const std::optional<SampleLoop> loop = readSmplLoop(file, file.size(), *layout);
    if (!loop)
        return std::nullopt;
    return WavFileLoop{*layout, *loop};
}

std::optional<LoopChange> offeredLoop(const SoundBank &bank, int index, const WavLayout &wav,
                                      const SampleLoop &loop, double scale) {
    if (!fieldPositionOf(bank.kind, RecordField::LoopStart))
        return std::nullopt;
    // The frame size is that of the bank's sound, not of the file, since the offsets are for the
    // sound's own data.
    const std::optional<LoopChange> change =
        loopInBytes(wav, loop, scale, frameBytes(SampleFormatOf(bank.kind, bank.sdtTitle, index)));
    const SdtRecord &record = bank.records[index];
    if (!change || (change->start == readField(record, bank.kind, RecordField::LoopStart) &&
                    change->end == readField(record, bank.kind, RecordField::LoopEnd)))
        return std::nullopt;
    return change;
}

std::optional<LoopChange> offeredSaLoop(int32_t loopStart, qint64 length, const WavLayout &wav,
                                        const SampleLoop &loop, double scale) {
    const std::optional<LoopChange> change = loopInBytes(wav, loop, scale, SaSampleBytes);
    // The offset is in bytes like length, while loopStart counts samples, hence the division. The
    // file's end is not compared, but stays in the result for the wording of the question.
    if (!change || change->start >= length || change->start / SaSampleBytes == loopStart)
        return std::nullopt;
    return change;
}

bool takesFileLoop(Prompter &prompter, const QString &fileName, const LoopChange &loop) {
    return yes(prompter, askedLoop(fileName, loop) + u" Use it?"_s);
}

bool takesSaFileLoop(Prompter &prompter, const QString &fileName, const LoopChange &loop) {
    if (loop.end == -1)
        return takesFileLoop(prompter, fileName, loop);
    // arg binds tighter than the plus, so it fills the joined literal alone and does not search
    // the file name for places.
    return yes(prompter, askedLoop(fileName, loop) +
                             u" A San Andreas sound loops from its loop start to its end: use %1 "
                             u"as the loop start?"_s.arg(QLocale().toString(loop.start)));
}

} // namespace sondrel
