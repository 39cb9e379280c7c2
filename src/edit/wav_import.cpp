#include "edit/wav_import.h"

#include "common/prompter.h"
#include "edit/replace_sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

ResultOf<ChangeOutcome> ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                      QIODevice &wav, int index, const ImportRequest &request) {
    BusyPointer busy(prompter);
    const auto *file = qobject_cast<const QFileDevice *>(&wav);
    const QString name = file ? QFileInfo(file->fileName()).fileName() : wav.objectName();
    // The backup warning comes before a conversion, which may take long.
    ResultOf<ImportedSamples> samples =
        readSoundFile(bank, index, wav, name, request, prompter, busy,
                      [&] { return acceptBackupWarning(bank, session, prompter); });
    busy.end();
    if (!samples)
        return samples.failure();
    return ReplaceSound(bank, session, prompter, index,
                        SampleData{samples->device, samples->device->pos(), samples->length},
                        samples->rateField);
}

ResultOf<ChangeOutcome> ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                      const QString &path, int index,
                                      const ImportRequest &request) {
    QFile file(path);
    // Devices and pipes have no end to stop reading at.
    if (QFileInfo(path).isFile())
        file.open(QIODevice::ReadOnly);
    return ImportWavFile(bank, session, prompter, file, index, request);
}

ResultOf<ChangeOutcome> confirmAndImport(SoundBank &bank, ChangeSession &session,
                                         Prompter &prompter, const QString &path, int index,
                                         const ImportRequest &request) {
    const QString question = u"Are you sure you want to replace '"_s + bank.descriptions[index] +
                             u"' with '"_s +
                             QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u"'?"_s;
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return Failure{FailureKind::Cancelled, {}};
    return ImportWavFile(bank, session, prompter, path, index, request);
}

} // namespace sondrel
