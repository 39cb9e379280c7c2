#include "edit/import_folder.h"

#include "audio/smpl_chunk.h"
#include "audio/wav_layout.h"
#include "bank/record_fields.h"
#include "bank/record_rules.h"
#include "bank/row_texts.h"
#include "bank/sdt_record.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "edit/samples_of_file.h"
#include "edit/sound_file_import.h"
#include "edit/wav_loop.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Far beyond the manifest of the largest bank (32,767 rows), and small enough to read whole.
constexpr qint64 LargestManifest = 64 << 20;

bool holdsWavFiles(const QString &folder) {
    QDirIterator files(folder, {u"*.wav"_s, u"*.WAV"_s}, QDir::Files);
    return files.hasNext();
}

} // namespace

// Tells a folder of loose WAV files from one with nothing to import, as only the first needs the
// hint about Export All.
QString manifestMissing(const QString &folder) {
    const QString where = u"'"_s + QDir::toNativeSeparators(folder) + u"'"_s;
    if (holdsWavFiles(folder))
        return where + u" holds WAV files but no "_s + manifestName() +
               u", which lists the sound each of them replaces. Export All writes one."_s;
    return where + u" holds no "_s + manifestName() + u" and no WAV files."_s;
}

QString refusalsText(const std::vector<Refusal> &refusals) {
    QString text = u"Nothing was changed: "_s + QString::number(refusals.size()) +
                   (refusals.size() == 1 ? u" problem was found."_s : u" problems were found."_s);
    for (const Refusal &refusal : refusals)
        text += lineBreak() + refusal.text();
    return text;
}

// True when count bytes at the two positions are the same. Compared a piece at a time, so memory
// stays that of two pieces whatever the sounds' lengths.
bool sameBytes(QIODevice &a, qint64 aStart, QIODevice &b, qint64 bStart, qint64 count) {
    constexpr qint64 PieceSize = 256 << 10;
    if (!a.seek(aStart) || !b.seek(bStart))
        return false;
    // A count of 0 gives empty buffers and compares as equal once both seeks succeed.
    std::vector<char> left(std::size_t(std::min(count, PieceSize)));
    std::vector<char> right(left.size());
    while (count > 0) {
        const qint64 wanted = std::min(count, PieceSize);
        // A short read counts as a difference, so a sound whose stored bytes cannot be read in
        // full is treated as replaced, not as unchanged.
        if (a.read(left.data(), wanted) != wanted || b.read(right.data(), wanted) != wanted ||
            std::memcmp(left.data(), right.data(), std::size_t(wanted)) != 0)
            return false;
        count -= wanted;
    }
    return true;
}

namespace {

// What a row's WAV file holds, as far as the file alone and the bank's bytes tell.
struct RowSamples {
    bool found = false;
    std::optional<ResultOf<WavLayout>> wav;
    bool same = false;
    std::optional<SampleLoop> loop;
};

RowSamples readRowSamples(const SoundBank &bank, QFile &raw, const QString &path, int index) {
    RowSamples samples;
    samples.found = QFileInfo(path).isFile();
    if (!samples.found)
        return samples;
    // Read through the file's own buffer: the chunk walk reads small pieces, the comparison large.
    QFile source(path);
    samples.wav = source.open(QIODevice::ReadOnly) ? walkWav(source, source.size())
                                                   : ResultOf<WavLayout>(Failure{});
    const ResultOf<WavLayout> &wav = *samples.wav;
    if (wav)
        samples.loop = readSmplLoop(source, source.size(), *wav);
    const SdtRecord &record = bank.records[index];
    const int32_t length = readField(record, bank.kind, RecordField::Length);
    // The bytes an import would take, or all of them: a bank may hold a part frame of its own.
    // A length that differs tells without reading the samples.
    const SampleFormat format = SampleFormatOf(bank.kind, bank.sdtTitle, index);
    samples.same = wav &&
                   (wav->dataLength == length || wholeFrames(wav->dataLength, format) == length) &&
                   sameBytes(source, wav->dataOffset, raw,
                             readField(record, bank.kind, RecordField::Offset), length);
    return samples;
}

// Reads the rows' files on a few threads, each with its own handle on the data file; each thread
// reads one file at a time in pieces, so memory stays small.
std::vector<RowSamples> readRowsSamples(const SoundBank &bank, const QString &folder,
                                        std::span<const ManifestRow> rows) {
    // Sized before the threads start and never resized, since each thread writes straight into its
    // own elements without a lock.
    std::vector<RowSamples> samples(rows.size());
    const auto work = [&](std::size_t first, std::size_t step) {
        // Should the data file vanish meanwhile, its bytes compare as different.
        QFile raw(bank.rawPath);
        raw.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Rows are dealt out in turn: with 4 threads, the one starting at 1 takes rows 1, 5, 9 and
        // so on, which spreads long and short sounds.
        for (std::size_t i = first; i < rows.size(); i += step)
            samples[i] =
                readRowSamples(bank, raw, QDir(folder).filePath(rows[i].fileName), rows[i].index);
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1,
    // and then this thread does all the work itself.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::jthread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work, t, threads);
    work(0, threads);
    return samples;
}

struct RowCheck {
    const SoundBank &bank;
    const QString &folder;
    ProgressCounter &counter;
    std::vector<Refusal> &refusals;

    std::optional<FolderChange> check(const ManifestRow &row, const RowSamples &samples) {
        const GameKind kind = bank.kind;
        const SdtRecord &record = bank.records[row.index];
        const auto field = [&](RecordField f) { return readField(record, kind, f); };
        const QString path = QDir(folder).filePath(row.fileName);
        const auto refuse = [&](const QString &reason) {
            refusals.push_back(lineRefusal(row.line, reason));
            return std::nullopt;
        };
        if (!samples.found)
            return refuse(u"'"_s + row.fileName + u"' is missing"_s);
        // The import's rule for a file taken as it stands: a PCM WAV of the sound's format.
        // Other audio would be converted one sound at a time, after a question of its own.
        const ResultOf<WavLayout> &wav = *samples.wav;
        const SampleFormat wanted = SampleFormatOf(kind, bank.sdtTitle, row.index);
        if (!wav || !wav->isPcm() || wav->channels != wanted.channels || wav->bits != wanted.bits)
            return refuse(u"'"_s + row.fileName + u"': "_s + importFormatMessage(bank, row.index));
        const qint64 dataOffset = wav->dataOffset;

        FolderChange change;
        change.index = row.index;
        change.line = row.line;
        const int32_t oldLength = field(RecordField::Length);
        counter.add(std::max(0, oldLength));
        change.wavPath = path;
        if (!samples.same) {
            change.replacesSamples = true;
            change.dataOffset = dataOffset;
            change.dataLength = wholeFrames(wav->dataLength, wanted);
        }
        const int64_t newLength = change.replacesSamples ? change.dataLength : oldLength;

        // A rate edited in the manifest wins; otherwise new samples bring the WAV file's, as an
        // import takes it. Samples the bank holds already bring none, so a folder applied once
        // changes nothing the second time.
        const int32_t oldRate = field(RecordField::SampleRate);
        const ResultOf<int32_t> wavRate = BytesToLong(wav->rateField);
        if (!wavRate)
            return refuse(u"'"_s + row.fileName + u"': "_s + fileErrorMessage());
        const int32_t rate = row.sampleRate != oldRate ? row.sampleRate
                             : change.replacesSamples  ? *wavRate
                                                       : oldRate;
        if (rate != oldRate) {
            if (const Result refused = checkRate(rate, wanted); !refused)
                return refuse(refused.failure().message);
            change.sampleRate = rate;
        }
        if (kind == GameKind::Gta2) {
            const bool edited = row.variationRange != field(RecordField::VariationRange);
            // An import resets a range the new rate does not leave room for; an edit must fit.
            const bool resetByImport = change.replacesSamples && !edited;
            if ((edited || change.sampleRate) && !resetByImport) {
                if (const Result refused = checkVariation(row.variationRange, rate); !refused)
                    return refuse(refused.failure().message);
            }
            if (edited)
                change.variationRange = row.variationRange;
        }
        if (kind == GameKind::Gta2 || kind == GameKind::Gta3) {
            const bool startEdited = row.loopStart != field(RecordField::LoopStart);
            const bool endEdited = row.loopEnd != field(RecordField::LoopEnd);
            if (startEdited || endEdited) {
                if (const Result refused =
                        checkLoopPoints(row.loopStart, row.loopEnd, newLength, wanted);
                    !refused)
                    return refuse(refused.failure().message);
                change.loopStart = row.loopStart;
                change.loopEnd = row.loopEnd;
            } else if (samples.loop) {
                // The file's frames are the sound's: a folder's files are never resampled.
                change.fileLoop = offeredLoop(bank, row.index, *wav, *samples.loop);
                if (change.fileLoop) {
                    if (const Result refused = checkLoopPoints(
                            change.fileLoop->start, change.fileLoop->end, newLength, wanted);
                        !refused)
                        return refuse(u"'"_s + row.fileName +
                                      u"' has a loop the sound cannot take: "_s +
                                      refused.failure().message);
                }
            }
        }
        // An emptied description means nothing: the user names sounds, never unnames them here.
        const QString description = descriptionLine(row.description);
        // Blanks around a description are no part of it: the bank's own may have them.
        if (!description.isEmpty() &&
            description != descriptionLine(bank.descriptions.value(row.index)))
            change.description = description;
        return change;
    }
};

QString changeQuestion(const FolderPlan &plan, const QString &folder) {
    const int count = int(plan.changes.size());
    return u"Are you sure you want to change "_s +
           (count == 1 ? u"1 sound"_s : QString::number(count) + u" sounds"_s) +
           u" with the files of '"_s + QDir::toNativeSeparators(folder) + u"'?"_s;
}

// Counts the change under the first kind it is of, and keeps it unless it changes nothing.
void addToPlan(FolderPlan &plan, FolderChange change) {
    if (!change.changesBank())
        plan.asInBank.push_back(change.index);
    if (change.replacesSamples)
        ++plan.replaced;
    else if (change.sampleRate)
        ++plan.ratesChanged;
    else if (change.variationRange)
        ++plan.variationsChanged;
    else if (change.loopStart || change.fileLoop)
        ++plan.loopsChanged;
    else if (change.description)
        ++plan.renamed;
    else {
        ++plan.unchanged;
        return;
    }
    plan.changes.push_back(std::move(change));
}

// The plan with each file's own loop asked about: one taken becomes the sound's new points, and
// a sound that was to change by its loop alone stays as it is when the loop is declined.
FolderPlan withFileLoopsAnswered(const FolderPlan &plan, Prompter &prompter) {
    FolderPlan answered;
    answered.unchanged = plan.unchanged;
    answered.asInBank = plan.asInBank;
    for (FolderChange change : plan.changes) {
        const std::optional<LoopChange> loop = std::exchange(change.fileLoop, std::nullopt);
        if (loop && takesFileLoop(prompter, QFileInfo(change.wavPath).fileName(), *loop)) {
            change.loopStart = loop->start;
            change.loopEnd = loop->end;
        }
        addToPlan(answered, std::move(change));
    }
    return answered;
}

QString counted(int count, const QString &one, const QString &many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

} // namespace

ResultOf<FolderPlan> planFolderImport(const SoundBank &bank, const QString &folder,
                                      Progress &progress) {
    const QString manifestPath = findFileAnyCase(QDir(folder).filePath(manifestName()));
    QFile manifest(manifestPath);
    if (!QFileInfo(manifestPath).isFile())
        return Failure{FailureKind::NotFound, manifestMissing(folder)};
    if (manifest.size() > LargestManifest || !manifest.open(QIODevice::ReadOnly))
        return refusal(cannotReadMessage(manifestPath));
    ManifestReading reading = readManifest(manifest.read(LargestManifest), bank.kind, bank.count());

    QFile raw(bank.rawPath);
    if (!raw.open(QIODevice::ReadOnly))
        return Failure{FailureKind::NotFound, cannotFindMessage(bank.rawPath)};
    qint64 total = 0;
    for (const ManifestRow &row : reading.rows)
        total += std::max(0, readField(bank.records[row.index], bank.kind, RecordField::Length));
    ProgressCounter counter(progress, total);

    FolderPlan plan;
    RowCheck checker{bank, folder, counter, reading.refusals};
    // Rows are read in batches so that progress and cancelling stay on this thread.
    constexpr std::size_t BatchSize = 256;
    std::vector<RowSamples> batch;
    for (std::size_t i = 0; i < reading.rows.size(); ++i) {
        const ManifestRow &row = reading.rows[i];
        if (progress.cancelled())
            return Failure{FailureKind::Cancelled, {}};
        if (i % BatchSize == 0)
            batch = readRowsSamples(
                bank, folder,
                std::span(reading.rows).subspan(i, std::min(BatchSize, reading.rows.size() - i)));
        progress.setItem(bank.descriptions.value(row.index));
        if (std::optional<FolderChange> change = checker.check(row, batch[i % BatchSize]))
            addToPlan(plan, std::move(*change));
    }
    if (!reading.refusals.empty()) {
        // The rows' files are checked after the whole manifest is read: their problems join the
        // manifest's own in the order of its lines.
        std::stable_sort(reading.refusals.begin(), reading.refusals.end(),
                         [](const Refusal &a, const Refusal &b) { return a.line < b.line; });
        return refusal(refusalsText(reading.refusals));
    }
    return plan;
}

ResultOf<FolderPlan> importFolder(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                  const QString &folder, const DescriptionFiles &names) {
    NoProgress unwatched;
    Progress &progress = session.progress ? *session.progress : unwatched;
    ResultOf<FolderPlan> planned = planFolderImport(bank, folder, progress);
    if (!planned || planned->changes.empty())
        return planned;
    if (prompter.question(MessageIcon::Question, changeQuestion(*planned, folder),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return Failure{FailureKind::Cancelled, {}};
    const FolderPlan plan = withFileLoopsAnswered(*planned, prompter);

    std::vector<std::unique_ptr<SamplesOfFile>> samples;
    std::vector<SoundChange> changes;
    for (const FolderChange &change : plan.changes) {
        if (!change.changesBank())
            continue;
        SoundChange sound;
        sound.index = change.index;
        if (change.replacesSamples) {
            samples.push_back(std::make_unique<SamplesOfFile>(
                change.wavPath, change.dataOffset + change.dataLength));
            sound.data = SampleData{samples.back().get(), change.dataOffset, change.dataLength};
        }
        if (change.sampleRate)
            sound.fields.push_back({RecordField::SampleRate, *change.sampleRate});
        if (change.variationRange)
            sound.fields.push_back({RecordField::VariationRange, *change.variationRange});
        if (change.loopStart) {
            sound.fields.push_back({RecordField::LoopStart, *change.loopStart});
            sound.fields.push_back({RecordField::LoopEnd, *change.loopEnd});
        }
        changes.push_back(std::move(sound));
    }
    if (!changes.empty()) {
        const ResultOf<ChangeOutcome> changed =
            changeSounds(bank, session, prompter, changes, u"Import Folder"_s);
        if (!changed)
            return changed.failure();
    }
    std::vector<Naming> namings;
    for (const FolderChange &change : plan.changes) {
        if (change.description)
            namings.push_back({change.index, *change.description});
    }
    if (const Result named = describeSounds(bank, names, namings); !named)
        return named.failure();
    return plan;
}

// Kinds with a count of 0 are left out, but the unchanged count is always given: "2 sounds
// replaced, 1 sound renamed, 97 unchanged".
QString folderImportSummary(const FolderPlan &plan) {
    if (plan.changes.empty())
        return u"Nothing changed: the "_s + QString::number(plan.unchanged) + u" sounds of "_s +
               manifestName() + u" are as the bank has them."_s;
    QStringList parts;
    if (plan.replaced > 0)
        parts.append(counted(plan.replaced, u"sound replaced"_s, u"sounds replaced"_s));
    if (plan.ratesChanged > 0)
        parts.append(
            counted(plan.ratesChanged, u"sample rate changed"_s, u"sample rates changed"_s));
    if (plan.variationsChanged > 0)
        parts.append(counted(plan.variationsChanged, u"variation range changed"_s,
                             u"variation ranges changed"_s));
    if (plan.loopsChanged > 0)
        parts.append(
            counted(plan.loopsChanged, u"loop points changed"_s, u"loop points changed"_s));
    if (plan.renamed > 0)
        parts.append(counted(plan.renamed, u"sound renamed"_s, u"sounds renamed"_s));
    parts.append(QString::number(plan.unchanged) + u" unchanged"_s);
    return parts.join(u", "_s);
}

} // namespace sondrel
