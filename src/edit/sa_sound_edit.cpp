#include "edit/sa_sound_edit.h"

#include "bank/record_rules.h"
#include "bank/row_texts.h"
#include "bank/san_andreas/sa_limits.h"
#include "common/messages.h"
#include "edit/clear_sounds.h"
#include "edit/field_numbers.h"
#include "edit/loop_rules.h"
#include "edit/replace_sound.h"
#include "edit/restore_sounds.h"
#include "edit/wav_import.h"
#include "edit/wav_loop.h"
#include "store/sa_open.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr SampleFormat SaFormat{16, 1};

} // namespace

QString saSoundName(int bank, int index) {
    return u"sound "_s + QString::number(index + 1) + u" of bank "_s + QString::number(bank);
}

ResultOf<std::vector<SaChangeOutcome>> changeSaBanks(SaFolder &folder, Prompter &prompter,
                                                     const std::vector<SaBankChanges> &banks,
                                                     FileOps &ops, Progress *progress) {
    BusyPointer busy(prompter);
    const auto withinLimits = [&](const std::vector<SaBank> &before,
                                  const std::vector<SaBank> &after) {
        std::vector<LimitBreach> was;
        std::vector<LimitBreach> would;
        for (std::size_t b = 0; b < before.size(); ++b) {
            std::ranges::move(saLimitsBroken(folder, before[b]), std::back_inserter(was));
            std::ranges::move(saLimitsBroken(folder, after[b]), std::back_inserter(would));
        }
        return confirmNewBreaches(prompter, busy, was, would);
    };
    return writeSaBanksChange(folder, banks, ops, progress, withinLimits);
}

ResultOf<SaChangeOutcome> changeSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                         const std::vector<SaSoundChange> &changes, FileOps &ops,
                                         Progress *progress) {
    auto outcomes = changeSaBanks(folder, prompter, {{bank, changes}}, ops, progress);
    if (!outcomes)
        return outcomes.failure();
    return std::move(outcomes->front());
}

ResultOf<SaChangeOutcome> importSaSound(SaFolder &folder, int bank, int index, Prompter &prompter,
                                        const QString &path, const ImportRequest &request,
                                        FileOps &ops, Progress *progress) {
    if (prompter.question(MessageIcon::Question, replaceQuestion(saSoundName(bank, index), path),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    QFile file(path);
    // Devices and pipes have no end to stop reading at.
    if (QFileInfo(path).isFile())
        file.open(QIODevice::ReadOnly);
    BusyPointer busy(prompter);
    const ImportTarget target{SaFormat, folder.banks[bank].sounds[index].sampleRate};
    ResultOf<ImportedSamples> samples =
        readSoundFile(target, file, QFileInfo(path).fileName(), request, prompter, busy);
    busy.end();
    if (!samples)
        return samples.failure();
    const uint32_t rate = qFromLittleEndian<uint32_t>(samples->rateField.constData());
    if (Result fits = checkSaRate(rate); !fits)
        return fits.failure();
    const qint64 dataAt = samples->device->pos();
    SaSoundChange change{index, SampleData{samples->device, dataAt, samples->length},
                         uint16_t(rate), std::nullopt, std::nullopt};
    // A loop taken goes into the change of the samples: never new data without its loop.
    if (const std::optional<WavFileLoop> own = readWavFileLoop(file)) {
        const std::optional<LoopChange> loop =
            offeredSaLoop(folder.banks[bank].sounds[index].loopStart, samples->length, own->wav,
                          own->loop, double(rate) / own->wav.rate);
        if (loop && takesSaFileLoop(prompter, QFileInfo(path).fileName(), *loop))
            change.loopStart = loop->start / SaSampleBytes;
    }
    if (!samples->device->seek(dataAt))
        return Failure{FailureKind::Failed, fileErrorMessage()};
    return changeSaSounds(folder, bank, prompter, {change}, ops, progress);
}

ResultOf<SaChangeOutcome> clearSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                        const std::vector<int> &indexes, FileOps &ops) {
    if (indexes.empty() ||
        prompter.question(MessageIcon::Question,
                          clearQuestion(saSoundName(bank, indexes.front()), int(indexes.size())),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    std::vector<SaSoundChange> changes;
    changes.reserve(indexes.size());
    for (const int index : indexes)
        changes.push_back(saClearChange(index));
    return changeSaSounds(folder, bank, prompter, changes, ops);
}

ResultOf<SaChangeOutcome> restoreSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                          const std::vector<int> &indexes,
                                          const QString &backupFolder, FileOps &ops) {
    if (backupFolder.isEmpty() || !saAudioFolderOf(backupFolder))
        return Failure{FailureKind::NotFound, missingBackupsMessage()};
    if (indexes.empty() ||
        prompter.question(MessageIcon::Question,
                          restoreQuestion(saSoundName(bank, indexes.front()), int(indexes.size())),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    const ResultOf<SaFolder> backup = openSaFolder(backupFolder);
    if (!backup)
        return backup.failure();
    if (bank >= int(backup->banks.size()))
        return refusal(u"The backup has no bank "_s + QString::number(bank) + u"."_s);
    const SaBank &old = backup->banks[bank];
    QFile pak(backup->paks[old.place.pak].path);
    if (!pak.open(QIODevice::ReadOnly))
        return Failure{FailureKind::Failed, fileErrorMessage()};
    std::vector<SaSoundChange> changes;
    changes.reserve(indexes.size());
    for (const int index : indexes) {
        if (index >= int(old.sounds.size()))
            return refusal(u"The backup has no "_s + saSoundName(bank, index) + u"."_s);
        const SaSound &sound = old.sounds[index];
        changes.push_back({index, SampleData{&pak, old.soundStart(index), sound.size},
                           sound.sampleRate, sound.loopStart, sound.headroom});
    }
    return changeSaSounds(folder, bank, prompter, changes, ops);
}

Result checkSaRate(int64_t rate) {
    if (Result r = checkRate(rate, SaFormat); !r)
        return r;
    if (rate > UINT16_MAX)
        return refusal(u"The sample rate must be at most "_s +
                       NumberFormat().grouped(UINT16_MAX, u" Hz") +
                       u" for a San Andreas sound: the game keeps it in 16 bits."_s);
    return {};
}

ResultOf<std::vector<SaSoundChange>>
saPitchChanges(const SaBank &bank, const std::vector<int> &indexes, const PitchChange &pitch) {
    std::vector<SaSoundChange> changes;
    changes.reserve(indexes.size());
    for (const int index : indexes) {
        const double rate =
            pitch.constant ? pitch.rate : scaled(pitch.percent, bank.sounds[index].sampleRate);
        if (Result fits = checkSaRate(int64_t(rate)); !fits)
            return Failure{fits.failure().kind,
                           saSoundName(bank.number, index) + u": "_s + fits.failure().message};
        changes.push_back({index, std::nullopt, uint16_t(rate), std::nullopt, std::nullopt});
    }
    return changes;
}

std::vector<SaSoundChange> saSameChanges(const std::vector<int> &indexes,
                                         const SaSoundChange &change) {
    std::vector<SaSoundChange> changes(indexes.size(), change);
    for (size_t i = 0; i < indexes.size(); ++i)
        changes[i].index = indexes[i];
    return changes;
}

ResultOf<int16_t> saHeadroomOf(const QString &text) {
    const ResultOf<double> typed = numberField(text, u"headroom"_s);
    if (!typed)
        return typed.failure();
    const double hundredths = std::round(*typed * 100);
    if (hundredths < INT16_MIN || hundredths > INT16_MAX)
        return refusal(u"The headroom must be from -327.68 dB to 327.67 dB."_s);
    return int16_t(hundredths);
}

ResultOf<int32_t> saLoopStartOf(const QString &text, const SaBank &bank,
                                const std::vector<int> &indexes) {
    const int32_t firstSize = int32_t(bank.sounds.at(indexes.front()).size);
    const ResultOf<LoopChange> accepted =
        acceptLoopPoints({text, true, {}}, int(indexes.size()), firstSize, SaFormat);
    if (!accepted)
        return accepted.failure();
    return accepted->start / SaSampleBytes;
}

} // namespace sondrel
