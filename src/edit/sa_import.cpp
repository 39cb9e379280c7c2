/*
 * Replaces one sound of a San Andreas bank by a WAV file. The question comes first, so a missing
 * or unfit file is told only after a Yes. The file must then pass the format and rate checks
 * before the bank is handed to writeSaBankChange, and a failed check leaves the bank untouched.
 */
#include "edit/sa_import.h"

#include "audio/wav_layout.h"
#include "bank/row_texts.h"
#include "common/messages.h"
#include "store/sa_change.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

using namespace Qt::StringLiterals;

namespace sondrel {

Result importSaSound(SaFolder &folder, int bank, int index, Prompter &prompter, const QString &path,
                     FileOps &ops) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString question = u"Are you sure you want to replace sound "_s +
                             QString::number(index + 1) + u" of bank "_s + QString::number(bank) +
                             u" with '"_s + shown + u"'?"_s;
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return cancelled();

    QFile file(path);
    // Tested apart from opening, so a missing file, or a folder of that name, gets its own
    // message.
    if (!QFileInfo(path).isFile())
        return Failure{FailureKind::NotFound, cannotFindMessage(path)};
    if (!file.open(QIODevice::ReadOnly))
        return Failure{FailureKind::Failed, fileErrorMessage()};
    const ResultOf<WavLayout> wav = walkWav(file, file.size());
    if (!wav)
        return refusal(cannotReadMessage(path) + (wav.failure().message.isEmpty()
                                                      ? QString()
                                                      : u": "_s + wav.failure().message));
    if (!wav->isPcm() || wav->channels != 1 || wav->bits != 16)
        return refusal(u"'"_s + shown +
                       u"' is not a 16-bit mono PCM WAV file, as San Andreas sounds are."_s);
    // Checked before the cast to uint16_t below, where a rate of 65536 would turn into 0.
    if (wav->rate < 1 || wav->rate > std::numeric_limits<uint16_t>::max())
        return refusal(u"The sample rate must be from 1 to "_s +
                       NumberFormat().grouped(std::numeric_limits<uint16_t>::max(), u" Hz") +
                       u" for a San Andreas sound."_s);
    SaSoundChange change;
    change.index = index;
    // Refers to the open file instead of copying its samples, so file must live until
    // writeSaBankChange returns.
    change.data = SampleData{&file, wav->dataOffset, wav->dataLength};
    change.sampleRate = uint16_t(wav->rate);
    return writeSaBankChange(folder, bank, {change}, ops).result();
}

} // namespace sondrel
