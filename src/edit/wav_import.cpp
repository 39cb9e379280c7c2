#include "edit/wav_import.h"

#include "bank/row_texts.h"
#include "common/prompter.h"
#include "edit/replace_sound.h"
#include "edit/wav_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString formatError(const SoundBank &bank, int index) {
    const NumberFormat format;
    return u"File error. Make sure the sound is a "_s +
           cellText(bank, index, Column::Bits, format) + u"-bit "_s +
           cellText(bank, index, Column::Channels, format) + u" WAV file."_s;
}

// Reads the file's format, checking it against the sound's; the failure says what is needed.
ResultOf<WavData> checkedWavData(const SoundBank &bank, QIODevice &wav, int index) {
    const Failure wrongFormat{FailureKind::Invalid, formatError(bank, index)};
    if (!wav.isOpen())
        return wrongFormat;
    ResultOf<WavData> data = readWavData(wav);
    const SampleFormat wanted = SampleFormatOf(bank.kind, bank.sdtTitle, index);
    if (!data || data->channels != wanted.channels || data->bits != wanted.bits)
        return wrongFormat;
    return data;
}

} // namespace

Result ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter, QIODevice &wav,
                     int index) {
    BusyPointer busy(prompter);
    const ResultOf<WavData> data = checkedWavData(bank, wav, index);
    busy.end();
    if (!data) {
        prompter.message(MessageIcon::Critical, data.failure().message);
        return data.result();
    }
    return ReplaceSound(bank, session, prompter, index, &wav, data->length, data->rateField);
}

Result ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                     const QString &path, int index) {
    QFile file(path);
    if (QFileInfo(path).isFile())
        file.open(QIODevice::ReadOnly);
    return ImportWavFile(bank, session, prompter, file, index);
}

Result confirmAndImport(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                        const QString &path, int index) {
    const QString question = u"Are you sure you want to replace '"_s + bank.descriptions[index] +
                             u"' with '"_s +
                             QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u"'?"_s;
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return Result::fail(FailureKind::Cancelled);
    return ImportWavFile(bank, session, prompter, path, index);
}

} // namespace sondrel
