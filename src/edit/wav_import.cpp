/*
 * Replaces one sound of a bank with the audio of a file and offers to take over the file's loop.
 * The path overload opens the file and hands it to the device overload, which reads or converts
 * the samples, looks for a loop, asks about it, and then passes samples, rate and loop points to
 * ReplaceSound in one call. confirmAndImport puts a yes-or-no question in front of this. The steps
 * depend on the device's position, so their order matters.
 */
#include "edit/wav_import.h"

#include "bank/record_rules.h"
#include "common/prompter.h"
#include "edit/loop_rules.h"
#include "edit/replace_sound.h"
#include "edit/wav_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The file's smpl loop at the rate it is imported at, when it has one that differs from the
// sound's points; nothing otherwise.
std::optional<LoopChange> fileLoopPoints(const SoundBank &bank, int index, QIODevice &wav,
                                         const QByteArray &rateField) {
    const std::optional<WavFileLoop> file = readWavFileLoop(wav);
    if (!file)
        return std::nullopt;
    // The rate field is a little-endian number. A 44100 file imported at 22050 gives 0.5, so frame
    // 1000 becomes frame 500. The divisor is not 0, because readWavFileLoop returns nothing for
    // such a file.
    const double scale =
        double(qFromLittleEndian<uint32_t>(rateField.constData())) / file->wav.rate;
    return offeredLoop(bank, index, file->wav, file->loop, scale);
}

} // namespace

ResultOf<ChangeOutcome> ImportWavFile(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                      QIODevice &wav, int index, const ImportRequest &request) {
    BusyPointer busy(prompter);
    const auto *file = qobject_cast<const QFileDevice *>(&wav);
    const QString name = file ? QFileInfo(file->fileName()).fileName() : wav.objectName();
    // The backup warning comes before a conversion, which may take long.
    ResultOf<ImportedSamples> samples =
        readSoundFile(importTargetOf(bank, index), wav, name, request, prompter, busy,
                      [&] { return acceptBackupWarning(bank, session, prompter); });
    // Ended here and not at the end of the function, since a question to the user may follow.
    busy.end();
    if (!samples)
        return samples.failure();
    // The samples start where readSoundFile left the device. The search for a loop moves the
    // position of wav, and samples->device may be that same device, so the place is kept here and
    // sought again before ReplaceSound.
    const qint64 dataAt = samples->device->pos();
    const std::optional<LoopChange> loop = fileLoopPoints(bank, index, wav, samples->rateField);
    // Taken points go into the change of the samples: never new data without its loop.
    std::vector<FieldValue> loopFields;
    // Loop points that break the rules do not stop the import: the samples go in without them, and
    // the reason is kept here as a note.
    Notes notes;
    if (loop && takesFileLoop(prompter, name, *loop)) {
        // The points pass the loop dialog's rules against the new sound.
        if (const Result fits = checkLoopPoints(loop->start, loop->end, samples->length,
                                                SampleFormatOf(bank.kind, bank.sdtTitle, index));
            fits)
            loopFields = {{RecordField::LoopStart, loop->start}, {RecordField::LoopEnd, loop->end}};
        else
            notes.push_back({MessageIcon::Exclamation, fits.failure().message});
    }
    if (!samples->device->seek(dataAt))
        return Failure{FailureKind::Failed, {}};
    ResultOf<ChangeOutcome> replaced = ReplaceSound(
        bank, session, prompter, index, SampleData{samples->device, dataAt, samples->length},
        samples->rateField, changeNameOf(u"Import"_s, bank, {index}), std::move(loopFields));
    // A failure is returned as ReplaceSound gave it, without the notes.
    if (replaced)
        replaced->notes.insert(replaced->notes.end(), notes.begin(), notes.end());
    return replaced;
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

QString replaceQuestion(const QString &sound, const QString &path) {
    return u"Are you sure you want to replace '"_s + sound + u"' with '"_s +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u"'?"_s;
}

ResultOf<ChangeOutcome> confirmAndImport(SoundBank &bank, ChangeSession &session,
                                         Prompter &prompter, const QString &path, int index,
                                         const ImportRequest &request) {
    // An answer other than Yes returns Cancelled before the file is opened. The index must already
    // be valid, as the description is looked up for the question.
    if (prompter.question(MessageIcon::Question, replaceQuestion(bank.descriptions[index], path),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return Failure{FailureKind::Cancelled, {}};
    return ImportWavFile(bank, session, prompter, path, index, request);
}

} // namespace sondrel
