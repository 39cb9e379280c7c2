/*
 * Plans the import of exported folders without writing, then asks and applies the plan as one
 * change. planBank parses a manifest and hands its rows to RowReader, which compares them with the
 * bank and adds changes only where something differs or a file offers its own loop. Problems
 * gather in one list across rows and banks, and a single one ends the import before any question.
 * applyPlan then asks, has answerFileLoops settle the loops found in the files, and calls
 * changeSaBanks. The plan owns the sample sources its changes point to, so it must outlive that
 * call.
 */
#include "edit/sa_import_folder.h"

#include "audio/smpl_chunk.h"
#include "audio/wav_layout.h"
#include "bank/san_andreas/sa_layout.h"
#include "edit/field_numbers.h"
#include "edit/import_folder.h"
#include "edit/sa_export_all.h"
#include "edit/sa_sound_edit.h"
#include "edit/samples_of_file.h"
#include "edit/sound_file_import.h"
#include "edit/sound_manifest.h"
#include "edit/wav_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Far beyond the manifest of a bank of 400 sounds, and small enough to read whole.
constexpr qint64 LargestSaManifest = 1 << 20;

// The columns an import needs, in this order. The Bits and Channels that Export All writes after
// them are ignored, since the format is taken from the WAV file itself.
const QStringList SaManifestHeader = {u"Index"_s, u"File"_s, u"Sample Rate"_s, u"Loop Start"_s,
                                      u"Headroom"_s};

// Turns the manifest rows of one bank into changes, or into refusals. It holds references only, so
// what planBank passes in must outlive it; seen is its own and starts empty for each bank.
struct RowReader {
    const SaBank &bank;
    QFile &pak;
    const QString &folder;
    const QString &prefix; // before the manifest's name where a problem is told
    SaFolderPlan &plan;
    std::vector<SaSoundChange> &changes;
    std::vector<Refusal> &refusals;
    std::set<int> seen;

    // Stops at the row's first problem, so a row adds at most one refusal. The cheap checks of the
    // fields come before the file is opened.
    void read(const CsvRecord &record) {
        const QString where = prefix + manifestName() + u", line "_s + QString::number(record.line);
        const auto refuse = [&](const QString &reason) { refusals.push_back({where, reason}); };
        const QStringList &fields = record.fields;
        if (fields.size() < SaManifestHeader.size())
            return refuse(u"the row has "_s + QString::number(fields.size()) + u" fields, not "_s +
                          QString::number(SaManifestHeader.size()) + u" or more"_s);
        const int count = int(bank.sounds.size());
        bool ok = false;
        const int shown = fields[0].toInt(&ok);
        if (!ok || shown < 1 || shown > count)
            return refuse(u"bank "_s + QString::number(bank.number) + u" has no sound '"_s +
                          fields[0] + u"'; its sounds are numbered 1 to "_s +
                          QString::number(count));
        // Recorded before the remaining checks, so a second row for a sound is refused even when
        // the first one failed further down.
        if (!seen.insert(shown).second)
            return refuse(u"sound "_s + fields[0] + u" has a row already"_s);
        const ResultOf<int32_t> rate = wholeNumberField(fields[2], u"sample rate"_s);
        if (!rate)
            return refuse(rate.failure().message);
        // Checked while the rate is still an int32_t; it is narrowed to uint16_t only when the
        // change is built.
        if (Result fits = checkSaRate(*rate); !fits)
            return refuse(fits.failure().message);
        const ResultOf<int16_t> headroom = saHeadroomOf(fields[4]);
        if (!headroom)
            return refuse(headroom.failure().message);
        // A name such as "sub/001.wav" differs from its own last part and is refused. The tests
        // for ".." and the backslash stand apart because fileName() can return such names
        // unchanged.
        const QString &name = fields[1];
        // Only a file of the folder itself: a path could reach any file.
        if (name.isEmpty() || QFileInfo(name).fileName() != name || name == u".."_s ||
            name.contains(u'\\'))
            return refuse(u"'"_s + name + u"' is not the name of a file in the folder"_s);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return refuse(u"'"_s + name + u"' is missing"_s);
        const ResultOf<WavLayout> wav = walkWav(file, file.size());
        if (!wav || !wav->isPcm() || wav->channels != 1 || wav->bits != 16)
            return refuse(u"'"_s + name + u"': "_s + importFormatMessage(SampleFormat{16, 1}));
        // Rounds down to whole samples: with two bytes to a sample, 1001 bytes of data count as
        // 1000. The loop check, the comparison and the change all use this length.
        const qint64 length = wav->dataLength / SaSampleBytes * SaSampleBytes;
        int32_t loopStart = -1;
        if (!fields[3].isEmpty()) {
            const ResultOf<int32_t> bytes = wholeNumberField(fields[3], u"loop start"_s);
            if (!bytes)
                return refuse(bytes.failure().message);
            // The manifest gives bytes, the bank keeps samples. In a file of 2000 bytes, 1998 is
            // accepted and becomes sample 999, while 1999 is no whole sample and 2000 lies past
            // the end. A file without samples can have no loop start.
            if (*bytes < 0 || *bytes % SaSampleBytes != 0 || *bytes >= length)
                return refuse(u"the loop start of "_s + fields[3] +
                              u" bytes is not a whole sample within '"_s + name + u"' ("_s +
                              QString::number(length) + u" bytes)"_s);
            loopStart = *bytes / SaSampleBytes;
        }
        const int index = shown - 1;
        const SaSound &sound = bank.sounds[index];
        std::optional<LoopChange> fileLoop;
        // The loop inside the file is considered only when the manifest leaves the bank's loop
        // start as it is. An edited manifest value wins without a question.
        if (loopStart == sound.loopStart) {
            // The file's frames are the sound's: a folder's files are never resampled.
            if (const std::optional<SampleLoop> own = readSmplLoop(file, file.size(), *wav))
                fileLoop = offeredSaLoop(sound.loopStart, length, *wav, *own);
        }
        // The data comparison stands last, so the bytes are read only when the settings and the
        // length agree already. Equal lengths also keep the comparison within the sound's own data
        // in the pak.
        const bool same = sound.sampleRate == *rate && sound.loopStart == loopStart &&
                          sound.headroom == *headroom && sound.size == length &&
                          sameBytes(file, wav->dataOffset, pak, bank.soundStart(index), length);
        // The offer comes with a change for the same sound below, whichever branch is taken;
        // answerFileLoops relies on finding it.
        if (fileLoop)
            plan.fileLoops.push_back({bank.number, index, name, *fileLoop, same});
        if (same && !fileLoop) {
            ++plan.unchanged;
            return;
        }
        // Only the offered loop could alter this sound. The change carries the present loop start
        // for now, and answerFileLoops either overwrites it or removes the change.
        if (same) {
            changes.push_back({index, std::nullopt, std::nullopt, loopStart, std::nullopt});
            return;
        }
        // Opened again only while the change reads it: a pak's folder holds thousands of files.
        auto samples = std::make_unique<SamplesOfFile>(path, wav->dataOffset + length);
        // The change holds a plain pointer to samples. Moving the unique_ptr into plan.files
        // leaves the object where it is, so the pointer stays good as long as the plan lives.
        changes.push_back({index, SampleData{samples.get(), wav->dataOffset, length},
                           uint16_t(*rate), loopStart, *headroom});
        plan.files.push_back(std::move(samples));
    }
};

// Adds to plan the changes folder's sounds.csv makes of the bank, and to refusals the problems of
// its rows, each told after prefix; a manifest that cannot be read at all is the failure.
Result planBank(const SaFolder &sa, int number, const QString &folder, const QString &prefix,
                SaFolderPlan &plan, std::vector<Refusal> &refusals) {
    const SaBank &bank = sa.banks[number];
    // Opened once for all the rows, which compare their files with it. It closes when planBank
    // returns, before applyPlan has anything written.
    QFile pak(sa.paks[bank.place.pak].path);
    if (!pak.open(QIODevice::ReadOnly))
        return refusal(u"Cannot read '"_s + QDir::toNativeSeparators(pak.fileName()) + u"': "_s +
                       pak.errorString());
    QFile manifest(QDir(folder).filePath(manifestName()));
    if (!QFileInfo(manifest.fileName()).isFile())
        return Failure{FailureKind::NotFound, manifestMissing(folder)};
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (manifest.size() > LargestSaManifest)
        return refusal(u"'"_s + QDir::toNativeSeparators(manifest.fileName()) +
                       u"' is too large for the manifest of a bank."_s);
    if (!manifest.open(QIODevice::ReadOnly))
        return refusal(u"Cannot read '"_s + QDir::toNativeSeparators(manifest.fileName()) +
                       u"': "_s + manifest.errorString());
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(manifest.readAll());
    if (utf8.hasError())
        return refusal(u"'"_s + QDir::toNativeSeparators(manifest.fileName()) +
                       u"' is not UTF-8 text."_s);
    // A byte-order mark left in the text would become part of the first field, and the header
    // would no longer match.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The list may already hold problems of other banks in the pak. Only those added from here on
    // decide what happens to this bank.
    const std::size_t problemsBefore = refusals.size();
    std::vector<Refusal> csvProblems;
    const std::vector<CsvRecord> records = parseCsv(text, csvProblems);
    for (Refusal &problem : csvProblems)
        refusals.push_back({prefix + problem.where, problem.reason});
    // Only the leading columns are compared, so extra ones may follow. A wrong header is put ahead
    // of this bank's CSV problems but behind those of earlier banks.
    if (records.empty() ||
        records.front().fields.mid(0, SaManifestHeader.size()) != SaManifestHeader)
        refusals.insert(refusals.begin() + qsizetype(problemsBefore),
                        {prefix + manifestName() + u", line 1"_s,
                         u"the header is not "_s + SaManifestHeader.join(u',')});
    SaBankChanges changes{number, {}};
    // The plan's count runs on over all the banks of a pak, so the check for an empty manifest
    // below needs the value from before this bank.
    const int unchangedBefore = plan.unchanged;
    RowReader reader{bank, pak, folder, prefix, plan, changes.changes, refusals, {}};
    // Rows under a header that is not ours mean nothing; otherwise each row's problem is told.
    if (refusals.size() == problemsBefore) {
        // Record 0 is the header.
        for (size_t i = 1; i < records.size(); ++i)
            reader.read(records[i]);
    }
    // Returns success although rows were refused: the caller must look at refusals before it uses
    // the plan.
    if (refusals.size() != problemsBefore)
        return {};
    // A bank without sounds has nothing to list, as Export All of its pak writes it.
    if (changes.changes.empty() && plan.unchanged == unchangedBefore && !bank.sounds.empty())
        return refusal(u"'"_s + QDir::toNativeSeparators(manifest.fileName()) +
                       u"' lists no sound."_s);
    // A bank whose sounds all match gets no entry, so an empty plan.banks means there is nothing
    // to write.
    if (!changes.changes.empty())
        plan.banks.push_back(std::move(changes));
    return {};
}

// The "Bank NNN" folders below folder that are no bank of the pak.
std::vector<Refusal> strangeBankFolders(const SaFolder &sa, int pak, const QString &folder) {
    static const QRegularExpression bankName(u"^Bank (\\d+)$"_s);
    std::vector<Refusal> strange;
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = bankName.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        // A number too large for an int leaves ok false, and the folder is then reported as no
        // bank of the pak.
        const int number = match.captured(1).toInt(&ok);
        if (ok && number < int(sa.banks.size()) && sa.banks[number].place.pak == pak &&
            saBankFolderName(sa.banks[number]) == name)
            continue;
        const bool elsewhere = ok && number < int(sa.banks.size());
        strange.push_back(
            {name, elsewhere ? u"bank "_s + QString::number(number) + u" is a bank of '"_s +
                                   pakNameOf(sa, sa.banks[number]) + u"', not of '"_s +
                                   sa.paks[pak].name + u"'"_s
                             : u"'"_s + sa.paks[pak].name + u"' has no bank of this name"_s});
    }
    return strange;
}

QString counted(int count, const QString &one, const QString &many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// Includes sounds that may change by their loop alone, as the main question is put before the
// loops are answered.
int soundsOf(const SaFolderPlan &plan) {
    int count = 0;
    for (const SaBankChanges &bank : plan.banks)
        count += int(bank.changes.size());
    return count;
}

// The plan with each file's own loop asked about: one taken becomes its sound's loop start, and
// a sound that was to change by its loop alone stays as it is when the loop is declined.
void answerFileLoops(SaFolderPlan &plan, Prompter &prompter) {
    // Takes the offers out of the plan, so they are asked about once and the loop runs over its
    // own list while the changes are edited.
    for (const SaFileLoop &offered : std::exchange(plan.fileLoops, {})) {
        // Both searches succeed because RowReader adds a change with each offer and planBank keeps
        // a bank that has changes.
        const auto bank = std::ranges::find(plan.banks, offered.bank, &SaBankChanges::bank);
        std::vector<SaSoundChange> &changes = bank->changes;
        const auto change = std::ranges::find(changes, offered.index, &SaSoundChange::index);
        // The offered loop starts at a byte, the change wants a sample: 2000 becomes 1000.
        if (takesSaFileLoop(prompter, offered.fileName, offered.loop))
            change->loopStart = offered.loop.start / SaSampleBytes;
        else if (offered.alone) {
            // When other parts of the sound differ, the change stays and keeps the loop start of
            // the manifest.
            changes.erase(change);
            ++plan.unchanged;
        }
    }
    // Declined loops can leave a bank without changes, and such a bank is not passed on to be
    // written.
    std::erase_if(plan.banks, [](const SaBankChanges &bank) { return bank.changes.empty(); });
}

// Asks, then writes the plan in one change.
ResultOf<SaFolderImported> applyPlan(SaFolder &sa, SaFolderImported imported, SaFolderPlan plan,
                                     Prompter &prompter, const QString &folder, FileOps &ops,
                                     Progress *progress) {
    // Set before the early return, so the summary has its count even when no question is needed.
    imported.unchanged = plan.unchanged;
    if (plan.banks.empty())
        return imported;
    const int sounds = soundsOf(plan);
    const QString which =
        imported.pak
            ? counted(sounds, u"sound"_s, u"sounds"_s) + u" of "_s +
                  counted(int(plan.banks.size()), u"bank"_s, u"banks"_s) + u" of "_s + imported.what
            : counted(sounds, u"sound"_s, u"sounds"_s) + u" of "_s + imported.what;
    if (prompter.question(MessageIcon::Question,
                          u"Do you want to replace "_s + which + u" with the files of '"_s +
                              QDir::toNativeSeparators(folder) +
                              u"', with the sample rates, loop starts and headrooms of "_s +
                              (imported.pak ? u"their "_s : u"its "_s) + manifestName() + u"?"_s,
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    answerFileLoops(plan, prompter);
    // Taken again, since declined loops have raised the count.
    imported.unchanged = plan.unchanged;
    const ResultOf<std::vector<SaChangeOutcome>> changed =
        changeSaBanks(sa, prompter, plan.banks, ops, progress, u"Import Folder"_s);
    if (!changed)
        return changed.failure();
    // Counts what the change reports as altered, which need not equal the number planned.
    for (const SaChangeOutcome &outcome : *changed) {
        imported.banks += outcome.changed.empty() ? 0 : 1;
        imported.sounds += int(outcome.changed.size());
    }
    return imported;
}

} // namespace

ResultOf<SaFolderPlan> planSaFolderImport(const SaFolder &sa, int number, const QString &folder) {
    SaFolderPlan plan;
    std::vector<Refusal> refusals;
    if (Result planned = planBank(sa, number, folder, {}, plan, refusals); !planned)
        return planned.failure();
    // The problems of all rows are told together, and one is enough to reject the whole folder.
    if (!refusals.empty())
        return refusal(refusalsText(refusals));
    return plan;
}

ResultOf<SaFolderPlan> planSaPakImport(const SaFolder &sa, int pak, const QString &folder,
                                       Progress *progress) {
    const std::vector<int> banks = sa.banksOf(pak);
    std::vector<int> found;
    // Banks without a folder are left out, so part of an exported pak can be imported.
    for (const int number : banks)
        if (QFileInfo(QDir(folder).filePath(saBankFolderName(sa.banks[number]))).isDir())
            found.push_back(number);
    std::vector<Refusal> refusals = strangeBankFolders(sa, pak, folder);
    if (found.empty() && refusals.empty()) {
        // Export All writes a single bank straight into the folder, without a "Bank NNN"
        // subfolder, so the manifest is looked for there.
        if (banks.size() == 1)
            return planSaFolderImport(sa, banks.front(), folder);
        return Failure{FailureKind::NotFound,
                       u"'"_s + QDir::toNativeSeparators(folder) +
                           u"' holds no folder of a bank of '"_s + sa.paks[pak].name +
                           u"' (such as 'Bank 012'), as Export All of a pak writes them."_s};
    }
    SaFolderPlan plan;
    for (const int number : found) {
        const QString name = saBankFolderName(sa.banks[number]);
        if (progress) {
            if (progress->cancelled())
                return cancelled();
            progress->setItem(name);
        }
        // A manifest that cannot be read becomes one more refusal under its folder's name, so the
        // remaining banks are still checked and their problems told in the same message.
        if (Result planned =
                planBank(sa, number, QDir(folder).filePath(name), name + u'/', plan, refusals);
            !planned)
            refusals.push_back({name, planned.failure().message});
    }
    if (!refusals.empty())
        return refusal(refusalsText(refusals));
    return plan;
}

ResultOf<SaFolderImported> importSaFolder(SaFolder &sa, int bank, Prompter &prompter,
                                          const QString &folder, FileOps &ops, Progress *progress) {
    ResultOf<SaFolderPlan> plan = planSaFolderImport(sa, bank, folder);
    if (!plan)
        return plan.failure();
    return applyPlan(sa, {u"bank "_s + QString::number(bank)}, std::move(*plan), prompter, folder,
                     ops, progress);
}

ResultOf<SaFolderImported> importSaPakFolder(SaFolder &sa, int pak, Prompter &prompter,
                                             const QString &folder, FileOps &ops,
                                             Progress *progress) {
    ResultOf<SaFolderPlan> plan = planSaPakImport(sa, pak, folder, progress);
    if (!plan)
        return plan.failure();
    SaFolderImported imported;
    imported.what = u"'"_s + sa.paks[pak].name + u"'"_s;
    imported.pak = true;
    return applyPlan(sa, imported, std::move(*plan), prompter, folder, ops, progress);
}

QString saFolderImportSummary(const SaFolderImported &imported, const QString &folder) {
    const QString where = u"'"_s + QDir::toNativeSeparators(folder) + u"'"_s;
    // Covers both an import with nothing to change and one whose only changes were declined loops.
    if (imported.sounds == 0)
        return u"No sound of "_s + imported.what + u" differs from "_s + where +
               u": nothing was changed."_s;
    // For one bank the text reads like "3 sounds of bank 12 changed from 'folder', 40 unchanged.";
    // a pak also gives its count of changed banks.
    QString text = counted(imported.sounds, u"sound"_s, u"sounds"_s) + u" of "_s;
    if (imported.pak)
        text += counted(imported.banks, u"bank"_s, u"banks"_s) + u" of "_s;
    text += imported.what + u" changed from "_s + where;
    if (imported.unchanged > 0)
        text += u", "_s + QString::number(imported.unchanged) + u" unchanged"_s;
    return text + u"."_s;
}

} // namespace sondrel
