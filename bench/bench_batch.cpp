// Whole-bank work: Export All of a Vice City-sized bank (9,941 sounds, 340 MB) against a plain copy
// of its data file; Import Folder of 100 changed sounds into it against a durable copy; restoring
// 10 sounds spread over a 200 MB bank from its backup against a durable copy. Each with the peak
// memory of the process so far.
#include "agreeing_prompter.h"
#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "durable_copy.h"
#include "edit/export_all.h"
#include "edit/import_folder.h"
#include "edit/restore_sounds.h"
#include "store/bank_open.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

namespace sondrel {

namespace {

using Clock = std::chrono::steady_clock;

// A GTA3-style bank of equal sounds, the data file written in pieces so memory stays small.
QString writeBank(const QString &folder, int sounds, int64_t bytes) {
    // Integer division drops the remainder: 340,000,000 bytes over 9,941 sounds gives 34,201 each,
    // so the data file ends at 339,992,141 bytes. The largest offset, 9,940 * 34,201 =
    // 339,957,940, still fits the 32-bit product i * length below.
    const int32_t length = static_cast<int32_t>(bytes / sounds);
    QFile sdt(QDir(folder).filePath(QStringLiteral("sfx.sdt")));
    sdt.open(QIODevice::WriteOnly);
    // One record of five 4-byte fields per sound, 20 bytes in all. The offset is i * length, so
    // the sounds lie back to back in the order in which the second loop writes their data.
    for (int i = 0; i < sounds; ++i)
        sdt.write(*LongToBytes(i * length, 4) + *LongToBytes(length, 4) + *LongToBytes(22050, 4) +
                  *LongToBytes(0, 4) + *LongToBytes(-1, 4));
    QFile raw(QDir(folder).filePath(QStringLiteral("sfx.raw")));
    raw.open(QIODevice::WriteOnly);
    QByteArray piece(length, Qt::Uninitialized);
    // The same buffer is refilled for each sound, so only one sound is ever held in memory. The
    // fill byte is the low byte of i: neighbours differ, and sound 256 repeats the bytes of sound
    // 0.
    for (int i = 0; i < sounds; ++i) {
        piece.fill(char(i));
        raw.write(piece);
    }
    // Both files close as the function returns, which writes out what QFile still buffers, so the
    // caller can open the bank at once. Nothing here forces the data onto the disk.
    return sdt.fileName();
}

// QFile::copy refuses to overwrite, so the copy left by the round before has to go first. Unlike
// the durable copy used by the other two benchmarks, this one does not wait for the disk.
bool plainCopy(const QString &from, const QString &to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Averages a total over the rounds, so it is called after the loop: 6 s over 3 iterations gives
// 2,000 ms.
double milliseconds(Clock::duration d, const benchmark::State &state) {
    return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
}

// The two names become counter names, so they must differ from each other and from "ratio". A
// ratio of 2 means that the work took twice as long as its reference.
void report(benchmark::State &state, const char *work, Clock::duration workTime,
            const char *reference, Clock::duration referenceTime) {
    state.counters[work] = milliseconds(workTime, state);
    state.counters[reference] = milliseconds(referenceTime, state);
    state.counters["ratio"] = milliseconds(workTime, state) / milliseconds(referenceTime, state);
    // Linux gives ru_maxrss in KB. It is the peak of the whole process and never falls, so it
    // includes the setup and any benchmark run earlier in the same process.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void ExportAllOf340MegabyteBank(benchmark::State &state) {
    // Declared before the bank so that it outlives it; its destructor deletes the folder with the
    // bank, the export and the copy.
    QTemporaryDir dir;
    const ResultOf<SoundBank> bank =
        readBank(writeBank(dir.path(), 9941, 340LL * 1000 * 1000), dir.path());
    if (!bank) {
        state.SkipWithError("the bank does not open");
        return;
    }
    AgreeingPrompter prompter;
    NoProgress progress;
    const QString folder = dir.filePath(QStringLiteral("export"));
    const QString copy = dir.filePath(QStringLiteral("copy.raw"));
    // Export and copy share one iteration, so the library's own time covers both, along with
    // emptying the folder. These two totals keep them apart.
    Clock::duration exportTime{}, copyTime{};
    for (auto _ : state) {
        // Into an empty folder, as a modder starts.
        QDir(folder).removeRecursively();
        // The folder is emptied and made again before the clock starts, so neither step counts as
        // export time.
        QDir().mkpath(folder);
        auto start = Clock::now();
        if (!exportAll(*bank, prompter, folder, progress))
            state.SkipWithError("export failed");
        exportTime += Clock::now() - start;
        start = Clock::now();
        if (!plainCopy(bank->rawPath, copy))
            state.SkipWithError("copy failed");
        copyTime += Clock::now() - start;
    }
    report(state, "export_all_ms", exportTime, "plain_copy_ms", copyTime);
}
BENCHMARK(ExportAllOf340MegabyteBank)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every 99th sound of the export gets new samples of another length, so the data file moves.
void editHundredSounds(const SoundBank &bank, const QString &folder, int round) {
    // The indexes run 0, 99, 198 up to 9,801, within the 9,941 sounds of the bank.
    for (int i = 0; i < 100; ++i) {
        const int index = i * 99;
        // Round 0 gives lengths of 30,000 to 30,198 bytes and round 1 gives 31,000 to 31,198, so a
        // sound never keeps the length it got the round before. All are even, which 16-bit samples
        // need, and all are below the original 34,201.
        const int32_t length = 30000 + round % 2 * 1000 + i * 2;
        // The fill alternates between 'a' and 'b', so the content changes from round to round as
        // well as the length.
        const QByteArray samples(length, char('a' + round % 2));
        // exportFileName gives the name for this index, and the edited sound is written under it
        // with Truncate, so nothing of a longer file stays behind the new samples.
        QFile wav(QDir(folder).filePath(exportFileName(bank, index)));
        wav.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // A 44-byte header for 16-bit mono PCM at 22,050 Hz. The second argument of LongToBytes is
        // the field's width in bytes. The RIFF size counts what follows it, 36 header bytes plus
        // the samples, and 44,100 is the rate times 2 bytes per sample.
        wav.write("RIFF" + *LongToBytes(36 + length, 4) + "WAVEfmt " + *LongToBytes(16, 4) +
                  *LongToBytes(1, 2) + *LongToBytes(1, 2) + *LongToBytes(22050, 4) +
                  *LongToBytes(44100, 4) + *LongToBytes(2, 2) + *LongToBytes(16, 2) + "data" +
                  *LongToBytes(length, 4) + samples);
    }
}

void ImportFolderOf100SoundsInto340MegabyteBank(benchmark::State &state) {
    QTemporaryDir dir;
    // Not const, because each import changes this bank and the next round goes on from the result.
    ResultOf<SoundBank> bank =
        readBank(writeBank(dir.path(), 9941, 340LL * 1000 * 1000), dir.path());
    if (!bank) {
        state.SkipWithError("the bank does not open");
        return;
    }
    ChangeSession session;
    // No file of this name is made here; the restore benchmark below puts the path of a real
    // backup in the same field.
    session.BankBackupBase = QStringLiteral("none needed");
    AgreeingPrompter prompter;
    NoProgress progress;
    const QString folder = dir.filePath(QStringLiteral("export"));
    QDir().mkpath(folder);
    // Done once and not timed. Later rounds rewrite just their 100 files, so the import is handed
    // the whole exported folder each time and not only the edited sounds.
    if (!exportAll(*bank, prompter, folder, progress)) {
        state.SkipWithError("export failed");
        return;
    }
    const QString copy = dir.filePath(QStringLiteral("copy.raw"));
    Clock::duration importTime{}, copyTime{};
    int round = 0;
    for (auto _ : state) {
        // The files are written before the clock starts; the round number picks which of the two
        // sets of lengths is used.
        editHundredSounds(*bank, folder, round++);
        auto start = Clock::now();
        const ResultOf<FolderPlan> imported = importFolder(*bank, session, prompter, folder, {});
        // Exactly the edited sounds must count as replaced. One missed, or an untouched file taken
        // as changed, ends the run as an error instead of giving a misleading time.
        if (!imported || imported->replaced != 100)
            state.SkipWithError("import failed");
        importTime += Clock::now() - start;
        start = Clock::now();
        if (!durableCopy(bank->rawPath, copy))
            state.SkipWithError("copy failed");
        copyTime += Clock::now() - start;
    }
    report(state, "import_folder_ms", importTime, "durable_copy_ms", copyTime);
}
BENCHMARK(ImportFolderOf100SoundsInto340MegabyteBank)->Unit(benchmark::kMillisecond)->Iterations(3);

void RestoreTenSoundsSpreadOver200MegabyteBank(benchmark::State &state) {
    QTemporaryDir dir;
    QTemporaryDir backupDir;
    // The bank is written once in the backup folder and then copied, so backup and working bank
    // start out identical. Each sound is 209,715,200 / 3,000 = 69,905 bytes.
    const QString backupSdt = writeBank(backupDir.path(), 3000, 200LL * 1024 * 1024);
    QFile::copy(backupSdt, dir.filePath(QStringLiteral("sfx.sdt")));
    QFile::copy(backupDir.filePath(QStringLiteral("sfx.raw")),
                dir.filePath(QStringLiteral("sfx.raw")));
    ResultOf<SoundBank> bank = readBank(dir.filePath(QStringLiteral("sfx.sdt")), dir.path());
    if (!bank) {
        state.SkipWithError("the bank does not open");
        return;
    }
    ChangeSession session;
    // The path has no extension: sfx.sdt and sfx.raw both lie under this base in the backup
    // folder.
    session.BankBackupBase = backupDir.filePath(QStringLiteral("sfx"));
    AgreeingPrompter prompter;
    std::vector<int> indexes;
    indexes.reserve(10);
    // Gives 150, 450 and so on up to 2,850, so the ten sounds are spread evenly and none is at
    // either end of the 3,000.
    for (int i = 0; i < 10; ++i)
        indexes.push_back(150 + i * 300);
    const QString copy = dir.filePath(QStringLiteral("copy.raw"));
    Clock::duration restoreTime{}, copyTime{};
    for (auto _ : state) {
        // The modder's edits: the ten sounds emptied, in one pass, not timed.
        std::vector<SoundChange> cleared;
        // Built anew each round. Without this clearing, rounds after the first would ask to
        // restore sounds that already match the backup.
        cleared.reserve(indexes.size());
        for (int index : indexes)
            cleared.push_back({index, {}, SampleData{}, {}});
        if (!changeSounds(*bank, session, prompter, cleared))
            state.SkipWithError("clear failed");
        auto start = Clock::now();
        // Takes the ten sounds back to their backed-up state, which is also what the next round's
        // clearing starts from.
        if (!restoreSounds(*bank, session, prompter, indexes))
            state.SkipWithError("restore failed");
        restoreTime += Clock::now() - start;
        start = Clock::now();
        // Copies the data file after the restore, so the reference moves the full bank and not the
        // one with ten sounds emptied.
        if (!durableCopy(bank->rawPath, copy))
            state.SkipWithError("copy failed");
        copyTime += Clock::now() - start;
    }
    report(state, "restore_10_ms", restoreTime, "durable_copy_ms", copyTime);
}
BENCHMARK(RestoreTenSoundsSpreadOver200MegabyteBank)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace sondrel
