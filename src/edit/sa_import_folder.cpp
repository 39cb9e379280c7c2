#include "edit/sa_import_folder.h"

#include "audio/wav_layout.h"
#include "bank/san_andreas/sa_layout.h"
#include "edit/field_numbers.h"
#include "edit/import_folder.h"
#include "edit/sa_sound_edit.h"
#include "edit/sound_file_import.h"
#include "edit/sound_manifest.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <set>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Far beyond the manifest of a bank of 400 sounds, and small enough to read whole.
constexpr qint64 LargestSaManifest = 1 << 20;

const QStringList SaManifestHeader = {u"Index"_s, u"File"_s, u"Sample Rate"_s, u"Loop Start"_s,
                                      u"Headroom"_s};

struct RowReader {
    const SaBank &bank;
    QFile &pak;
    const QString &folder;
    SaFolderPlan &plan;
    std::vector<Refusal> &refusals;
    std::set<int> seen;

    void read(const CsvRecord &record) {
        const QString where = manifestName() + u", line "_s + QString::number(record.line);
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
        if (!seen.insert(shown).second)
            return refuse(u"sound "_s + fields[0] + u" has a row already"_s);
        const ResultOf<int32_t> rate = wholeNumberField(fields[2], u"sample rate"_s);
        if (!rate)
            return refuse(rate.failure().message);
        if (Result fits = checkSaRate(*rate); !fits)
            return refuse(fits.failure().message);
        const ResultOf<int16_t> headroom = saHeadroomOf(fields[4]);
        if (!headroom)
            return refuse(headroom.failure().message);
        const QString &name = fields[1];
        // Only a file of the folder itself: a path could reach any file.
        if (name.isEmpty() || QFileInfo(name).fileName() != name || name == u".."_s ||
            name.contains(u'\\'))
            return refuse(u"'"_s + name + u"' is not the name of a file in the folder"_s);
        auto file = std::make_unique<QFile>(QDir(folder).filePath(name));
        if (!QFileInfo(file->fileName()).isFile() || !file->open(QIODevice::ReadOnly))
            return refuse(u"'"_s + name + u"' is missing"_s);
        const ResultOf<WavLayout> wav = walkWav(*file, file->size());
        if (!wav || !wav->isPcm() || wav->channels != 1 || wav->bits != 16)
            return refuse(u"'"_s + name + u"': "_s + importFormatMessage(SampleFormat{16, 1}));
        const qint64 length = wav->dataLength / SaSampleBytes * SaSampleBytes;
        int32_t loopStart = -1;
        if (!fields[3].isEmpty()) {
            const ResultOf<int32_t> bytes = wholeNumberField(fields[3], u"loop start"_s);
            if (!bytes)
                return refuse(bytes.failure().message);
            if (*bytes < 0 || *bytes % SaSampleBytes != 0 || *bytes >= length)
                return refuse(u"the loop start of "_s + fields[3] +
                              u" bytes is not a whole sample within '"_s + name + u"' ("_s +
                              QString::number(length) + u" bytes)"_s);
            loopStart = *bytes / SaSampleBytes;
        }
        const int index = shown - 1;
        const SaSound &sound = bank.sounds[index];
        if (sound.sampleRate == *rate && sound.loopStart == loopStart &&
            sound.headroom == *headroom && sound.size == length &&
            sameBytes(*file, wav->dataOffset, pak, bank.soundStart(index), length)) {
            ++plan.unchanged;
            return;
        }
        plan.changes.push_back({index, SampleData{file.get(), wav->dataOffset, length},
                                uint16_t(*rate), loopStart, *headroom});
        plan.files.push_back(std::move(file));
    }
};

} // namespace

ResultOf<SaFolderPlan> planSaFolderImport(const SaFolder &sa, int number, const QString &folder) {
    const SaBank &bank = sa.banks[number];
    QFile pak(sa.paks[bank.place.pak].path);
    if (!pak.open(QIODevice::ReadOnly))
        return refusal(u"Cannot read '"_s + QDir::toNativeSeparators(pak.fileName()) + u"': "_s +
                       pak.errorString());
    QFile manifest(QDir(folder).filePath(manifestName()));
    if (!QFileInfo(manifest.fileName()).isFile())
        return Failure{FailureKind::NotFound, manifestMissing(folder)};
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
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<Refusal> refusals;
    const std::vector<CsvRecord> records = parseCsv(text, refusals);
    if (records.empty() ||
        records.front().fields.mid(0, SaManifestHeader.size()) != SaManifestHeader)
        refusals.insert(refusals.begin(), {
                                              manifestName() + u", line 1"_s,
                                              u"the header is not "_s + SaManifestHeader.join(u','),
                                          });
    SaFolderPlan plan;
    RowReader reader{bank, pak, folder, plan, refusals, {}};
    for (size_t i = 1; i < records.size() && refusals.empty(); ++i)
        reader.read(records[i]);
    if (!refusals.empty())
        return refusal(refusalsText(refusals));
    if (plan.changes.empty() && plan.unchanged == 0)
        return refusal(u"'"_s + QDir::toNativeSeparators(manifest.fileName()) +
                       u"' lists no sound."_s);
    return plan;
}

ResultOf<SaFolderImported> importSaFolder(SaFolder &sa, int bank, Prompter &prompter,
                                          const QString &folder, FileOps &ops, Progress *progress) {
    const ResultOf<SaFolderPlan> plan = planSaFolderImport(sa, bank, folder);
    if (!plan)
        return plan.failure();
    if (plan->changes.empty())
        return SaFolderImported{{}, plan->unchanged};
    const int count = int(plan->changes.size());
    if (prompter.question(MessageIcon::Question,
                          u"Do you want to replace "_s + QString::number(count) +
                              (count == 1 ? u" sound"_s : u" sounds"_s) + u" of bank "_s +
                              QString::number(bank) + u" with the files of '"_s +
                              QDir::toNativeSeparators(folder) +
                              u"', with the sample rates, loop starts and headrooms of its "_s +
                              manifestName() + u"?"_s,
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    ResultOf<SaChangeOutcome> changed =
        changeSaSounds(sa, bank, prompter, plan->changes, ops, progress);
    if (!changed)
        return changed.failure();
    return SaFolderImported{std::move(*changed), plan->unchanged};
}

QString saFolderImportSummary(const SaFolderImported &imported, int bank, const QString &folder) {
    const QString where = u"'"_s + QDir::toNativeSeparators(folder) + u"'"_s;
    const int count = int(imported.outcome.changed.size());
    if (count == 0)
        return u"No sound of bank "_s + QString::number(bank) + u" differs from "_s + where +
               u": nothing was changed."_s;
    QString text = QString::number(count) +
                   (count == 1 ? u" sound of bank "_s : u" sounds of bank "_s) +
                   QString::number(bank) + u" changed from "_s + where;
    if (imported.unchanged > 0)
        text += u", "_s + QString::number(imported.unchanged) + u" unchanged"_s;
    return text + u"."_s;
}

} // namespace sondrel
