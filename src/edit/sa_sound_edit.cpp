/*
 * Turns user commands on San Andreas sounds (import, clear, restore) into lists of changes and
 * hands them to the store's writer. Single-bank commands ask their question, build SaSoundChange
 * entries and go through changeSaSounds, which wraps changeSaBanks; restoring several banks calls
 * changeSaBanks directly. Samples travel as a device, a start and a length rather than as bytes,
 * so the devices must stay open until the write returns. The remaining functions check or convert
 * values for such changes and write nothing.
 */
#include "edit/sa_sound_edit.h"

#include "bank/record_rules.h"
#include "bank/row_texts.h"
#include "bank/san_andreas/sa_limits.h"
#include "bank/san_andreas/sa_texts.h"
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
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// 16 bits, one channel: the format imports must end up in, and the one that rates and loop points
// are checked against.
constexpr SampleFormat SaFormat{16, 1};

// The banks' sounds, by their indexes, to bring back from a backup.
struct RestoredSounds {
    int bank = 0;
    std::vector<int> indexes;
};

// After the question, the changes that make the sounds the backup's: their samples read from the
// backup's paks, which stay open in paks while the change runs.
ResultOf<std::vector<SaBankChanges>> changesFromBackup(const QString &backupFolder,
                                                       Prompter &prompter, const QString &question,
                                                       const std::vector<RestoredSounds> &sounds,
                                                       std::vector<std::unique_ptr<QFile>> &paks) {
    // The folder is checked before the question, so nobody agrees to a restore that has no backup
    // to read.
    if (backupFolder.isEmpty() || !saAudioFolderOf(backupFolder))
        return Failure{FailureKind::NotFound, missingBackupsMessage()};
    // An empty list counts as a cancel and asks nothing, so a successful result holds at least one
    // bank.
    if (sounds.empty() || prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo,
                                            Answer::Yes) != Answer::Yes)
        return cancelled();
    const ResultOf<SaFolder> backup = openSaFolder(backupFolder);
    if (!backup)
        return backup.failure();
    // One slot for each pak of the backup, null until a bank in that pak is reached; banks in the
    // same pak then share one open file.
    paks.resize(backup->paks.size());
    std::vector<SaBankChanges> banks;
    for (const RestoredSounds &restored : sounds) {
        const int bank = restored.bank;
        // The backup may hold fewer banks than the folder, so the number is tested before it is
        // used as an index: with 10 banks, 9 passes and 10 is refused.
        if (bank >= int(backup->banks.size()))
            return refusal(u"The backup has no bank "_s + QString::number(bank) + u"."_s);
        const SaBank &old = backup->banks[bank];
        std::unique_ptr<QFile> &pak = paks[old.place.pak];
        if (!pak) {
            pak = std::make_unique<QFile>(backup->paks[old.place.pak].path);
            if (!pak->open(QIODevice::ReadOnly))
                return Failure{FailureKind::Failed, fileErrorMessage()};
        }
        SaBankChanges &changes = banks.emplace_back(SaBankChanges{bank, {}});
        changes.changes.reserve(restored.indexes.size());
        for (const int index : restored.indexes) {
            if (index >= int(old.sounds.size()))
                return refusal(u"The backup has no "_s + saSoundName(bank, index) + u"."_s);
            const SaSound &sound = old.sounds[index];
            // Only positions are noted here, no samples are read. The raw pointer stays owned by
            // paks, and all four values are set, so nothing of the present sound is meant to
            // remain.
            changes.changes.push_back({index,
                                       SampleData{pak.get(), old.soundStart(index), sound.size},
                                       sound.sampleRate, sound.loopStart, sound.headroom});
        }
    }
    return banks;
}

} // namespace

// Indexes count from 0 but are shown from 1, while the bank number is shown as it is.
QString saSoundName(int bank, int index) {
    return u"sound "_s + QString::number(index + 1) + u" of bank "_s + QString::number(bank);
}

Result acceptSaBackupWarning(ChangeSession &session, Prompter &prompter) {
    return acceptBackupWarning(u"San Andreas"_s, session, prompter);
}

ResultOf<std::vector<SaChangeOutcome>> changeSaBanks(SaFolder &folder, Prompter &prompter,
                                                     const std::vector<SaBankChanges> &banks,
                                                     FileOps &ops, Progress *progress,
                                                     const QString &name) {
    BusyPointer busy(prompter);
    // Handed to the writer, to compare the banks before and after the change; both lists hold the
    // same bank at the same position. Breaches of all banks are gathered before asking, so one
    // question covers them.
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
    return writeSaBanksChange(folder, banks, ops, progress, withinLimits, name);
}

ResultOf<SaChangeOutcome> changeSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                         const std::vector<SaSoundChange> &changes, FileOps &ops,
                                         Progress *progress, const QString &verb) {
    // A sound goes into the name once even when the list changes it twice: indexes 4, 4, 7 give
    // two entries.
    std::vector<std::pair<int, int>> sounds;
    for (const SaSoundChange &change : changes)
        if (std::find(sounds.begin(), sounds.end(), std::pair(bank, change.index)) == sounds.end())
            sounds.emplace_back(bank, change.index);
    auto outcomes = changeSaBanks(folder, prompter, {{bank, changes}}, ops, progress,
                                  verb.isEmpty() ? QString() : saChangeName(verb, sounds));
    if (!outcomes)
        return outcomes.failure();
    // One bank went in, so the first outcome is the whole result.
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
    // The result points either at file or at a temporary file it owns, so both file and samples
    // have to live until the write at the end.
    ResultOf<ImportedSamples> samples =
        readSoundFile(target, file, QFileInfo(path).fileName(), request, prompter, busy);
    // The loop question may come next, and changeSaBanks starts a busy pointer of its own.
    busy.end();
    if (!samples)
        return samples.failure();
    // Checked at full width before it is narrowed to uint16_t: 65536 would otherwise be stored as
    // 0.
    const uint32_t rate = qFromLittleEndian<uint32_t>(samples->rateField.constData());
    if (Result fits = checkSaRate(rate); !fits)
        return fits.failure();
    // Samples taken straight from a WAV start behind its header, so this position need not be 0.
    const qint64 dataAt = samples->device->pos();
    SaSoundChange change{index, SampleData{samples->device, dataAt, samples->length},
                         uint16_t(rate), std::nullopt, std::nullopt};
    // A loop taken goes into the change of the samples: never new data without its loop.
    if (const std::optional<WavFileLoop> own = readWavFileLoop(file)) {
        // The file's loop points count at the file's rate, so the ratio of new rate to old goes
        // along: 44100 Hz converted to 22050 Hz gives 0.5.
        const std::optional<LoopChange> loop =
            offeredSaLoop(folder.banks[bank].sounds[index].loopStart, samples->length, own->wav,
                          own->loop, double(rate) / own->wav.rate);
        // The offered loop is in bytes and the change wants samples: at two bytes a sample, byte
        // 400 is sample 200.
        if (loop && takesSaFileLoop(prompter, QFileInfo(path).fileName(), *loop))
            change.loopStart = loop->start / SaSampleBytes;
    }
    // For an unconverted WAV the device is file itself, which reading the loop may have moved.
    if (!samples->device->seek(dataAt))
        return Failure{FailureKind::Failed, fileErrorMessage()};
    return changeSaSounds(folder, bank, prompter, {change}, ops, progress, u"Import"_s);
}

ResultOf<SaChangeOutcome> clearSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                        const std::vector<int> &indexes, FileOps &ops) {
    // Emptiness is tested first because front() needs an element.
    if (indexes.empty() ||
        prompter.question(MessageIcon::Question,
                          clearQuestion(saSoundName(bank, indexes.front()), int(indexes.size())),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    std::vector<SaSoundChange> changes;
    changes.reserve(indexes.size());
    for (const int index : indexes)
        changes.push_back(saClearChange(index));
    return changeSaSounds(folder, bank, prompter, changes, ops, nullptr, u"Clear"_s);
}

ResultOf<SaChangeOutcome> restoreSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                          const std::vector<int> &indexes,
                                          const QString &backupFolder, FileOps &ops) {
    // Without indexes this stays empty, and changesFromBackup then cancels before the blank
    // question could be shown.
    std::vector<RestoredSounds> sounds;
    QString question;
    if (!indexes.empty()) {
        sounds.push_back({bank, indexes});
        question = restoreQuestion(saSoundName(bank, indexes.front()), int(indexes.size()));
    }
    // Declared out here so that the backup's files outlive the changes pointing into them.
    std::vector<std::unique_ptr<QFile>> paks;
    const ResultOf<std::vector<SaBankChanges>> changes =
        changesFromBackup(backupFolder, prompter, question, sounds, paks);
    if (!changes)
        return changes.failure();
    // One bank was asked for, so a success holds exactly one entry.
    return changeSaSounds(folder, bank, prompter, changes->front().changes, ops, nullptr,
                          u"Restore"_s);
}

ResultOf<std::vector<SaChangeOutcome>>
restoreAllSaSounds(SaFolder &folder, const std::vector<int> &banks, Prompter &prompter,
                   const QString &backupFolder, FileOps &ops, Progress *progress) {
    std::vector<RestoredSounds> sounds;
    for (const int bank : banks) {
        std::vector<int> indexes(folder.banks[bank].sounds.size());
        // Lists every index the folder's bank has now, so a backup bank with fewer sounds refuses
        // the whole restore, not just the sounds it lacks.
        std::iota(indexes.begin(), indexes.end(), 0);
        sounds.push_back({bank, std::move(indexes)});
    }
    std::vector<std::unique_ptr<QFile>> paks;
    const ResultOf<std::vector<SaBankChanges>> changes =
        changesFromBackup(backupFolder, prompter, restoreAllQuestion(), sounds, paks);
    if (!changes)
        return changes.failure();
    return changeSaBanks(folder, prompter, *changes, ops, progress, u"Restore All"_s);
}

// The 64-bit parameter takes a WAV's unsigned 32-bit rate without turning it negative.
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
        // Both casts drop a fraction the same way, so the rate checked is the rate stored: 22050.7
        // is checked and kept as 22050. The first misfit discards the changes built so far.
        if (Result fits = checkSaRate(int64_t(rate)); !fits)
            return Failure{fits.failure().kind,
                           saSoundName(bank.number, index) + u": "_s + fits.failure().message};
        changes.push_back({index, std::nullopt, uint16_t(rate), std::nullopt, std::nullopt});
    }
    return changes;
}

std::vector<SaSoundChange> saSameChanges(const std::vector<int> &indexes,
                                         const SaSoundChange &change) {
    // The index inside change is ignored; each copy gets its own from the list, in the same order.
    std::vector<SaSoundChange> changes(indexes.size(), change);
    for (size_t i = 0; i < indexes.size(); ++i)
        changes[i].index = indexes[i];
    return changes;
}

ResultOf<int16_t> saHeadroomOf(const QString &text) {
    const ResultOf<double> typed = numberField(text, u"headroom"_s);
    if (!typed)
        return typed.failure();
    // Rounded, not cut off, because products of decimals can fall just short: 0.29 * 100 comes out
    // slightly under 29 and would become 28. "-1.5" gives -150.
    const double hundredths = std::round(*typed * 100);
    // Tested while still a double, since a value outside 16 bits would not survive the cast:
    // 327.68 gives 32768, one too many.
    if (hundredths < INT16_MIN || hundredths > INT16_MAX)
        return refusal(u"The headroom must be from -327.68 dB to 327.67 dB."_s);
    return int16_t(hundredths);
}

ResultOf<int32_t> saLoopStartOf(const QString &text, const SaBank &bank,
                                const std::vector<int> &indexes) {
    // Needs at least one index, and an index outside the bank throws from at().
    const int32_t firstSize = int32_t(bank.sounds.at(indexes.front()).size);
    const ResultOf<LoopChange> accepted =
        acceptLoopPoints({text, true, {}}, int(indexes.size()), firstSize, SaFormat);
    if (!accepted)
        return accepted.failure();
    // Accepted in bytes, returned in samples.
    return accepted->start / SaSampleBytes;
}

} // namespace sondrel
