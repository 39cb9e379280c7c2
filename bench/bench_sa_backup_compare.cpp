// Comparing a San Andreas folder the size of the game's (9 paks of 2.3 GB, sparse files) with its
// backup, against reading both folders' paks through once: the comparison, which marks the
// window's list and answers diff, should take under 1.5 times the reading.
#include "backup/sa_backup_comparison.h"
#include "read_whole.h"
#include "sa_game_folder.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace sondrel {

namespace {

constexpr qint64 Piece = qint64(1) << 20;

// The folder and its backup, written once: one bank in fifty has a sound of another rate, and one
// in a hundred a sound of other bytes.
struct GameSizedPair {
    GameSizedPair() {
        std::vector<TestSaBank> banks = gameSizedBanks();
        for (std::size_t b = 0; b < banks.size(); b += 50)
            banks[b].sounds.back().sampleRate = 32000;
        const QStringList paks = QStringLiteral("FEET GENRL PAIN_A SCRIPT SPC_EA SPC_FA SPC_GA "
                                                "SPC_NA SPC_PA")
                                     .split(u' ');
        changed.write(paks, banks, std::vector<uint32_t>(45, 4'000'000), true);
        folder = *readSaFolder(changed.audio());
        for (std::size_t b = 0; b < folder.banks.size(); b += 100) {
            const SaBank &bank = folder.banks[b];
            changed.patch(folder.paks[bank.place.pak].path, bank.soundStart(0) + 2, "!");
        }
        backup = *readSaFolder(saved.audio);
    }
    GameSizedFolder saved;
    SaFolderFixture changed;
    SaFolder folder;
    SaFolder backup;
};

const GameSizedPair &pair() {
    static const GameSizedPair written;
    return written;
}

std::vector<int> everyBank() {
    std::vector<int> banks(pair().folder.banks.size());
    for (int b = 0; b < int(banks.size()); ++b)
        banks[b] = b;
    return banks;
}

qint64 readPaks(const SaFolder &folder, std::vector<char> &buffer) {
    qint64 total = 0;
    for (const SaPak &pak : folder.paks)
        total += readWhole(pak.path, buffer);
    return total;
}

double readBothSeconds() {
    std::vector<char> buffer(Piece);
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(readPaks(pair().folder, buffer) + readPaks(pair().backup, buffer));
    return double(timer.nsecsElapsed()) / 1e9;
}

// times_reading: the comparison's time over that of reading both folders' paks just before it.
void CompareGameSizedSaFolderWithBackup(benchmark::State &state) {
    const std::vector<int> banks = everyBank();
    double compared = 0;
    double read = 0;
    qint64 found = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        read += readBothSeconds();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const auto differences = compareSaBanks(pair().folder, pair().backup, banks);
        compared += double(timer.nsecsElapsed()) / 1e9;
        if (!differences) {
            state.SkipWithError(qPrintable(differences.failure().message));
            return;
        }
        found = 0;
        for (const SaBankDifferences &bank : *differences)
            found += qint64(bank.sounds.size());
    }
    state.counters["differ"] = double(found);
    state.counters["times_reading"] = compared / read;
}
BENCHMARK(CompareGameSizedSaFolderWithBackup)->Unit(benchmark::kMillisecond)->Iterations(2);

// After a change of one bank only it is compared again.
void CompareOneBankWithBackup(benchmark::State &state) {
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(compareSaBanks(pair().folder, pair().backup, {300}));
}
BENCHMARK(CompareOneBankWithBackup)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace sondrel
