// Opening a San Andreas audio folder the size of the game's: 9 paks of 2.3 GB in all (sparse
// files), 710 banks of up to 400 sounds; then checking it, and every row's texts of its banks.
// The goal for the open is under 200 ms.
#include "bank/san_andreas/sa_folder.h"
#include "bank/san_andreas/sa_limits.h"
#include "bank/san_andreas/sa_texts.h"
#include "sa_game_folder.h"

#include <benchmark/benchmark.h>

namespace sondrel {

namespace {

int soundsOf(const SaFolder &folder) {
    int sounds = 0;
    for (const SaBank &bank : folder.banks)
        sounds += int(bank.sounds.size());
    return sounds;
}

void OpenGameSizedSaFolder(benchmark::State &state) {
    const GameSizedFolder folder;
    int sounds = 0;
    for (auto _ : state) {
        const ResultOf<SaFolder> read = readSaFolder(folder.audio);
        if (!read) {
            state.SkipWithError(qPrintable(read.failure().message));
            return;
        }
        sounds = soundsOf(*read);
        benchmark::DoNotOptimize(read->banks.data());
    }
    state.counters["banks"] = GameBanks;
    state.counters["sounds"] = sounds;
}
BENCHMARK(OpenGameSizedSaFolder)->Unit(benchmark::kMillisecond);

void CheckGameSizedSaFolder(benchmark::State &state) {
    const GameSizedFolder folder;
    const ResultOf<SaFolder> read = readSaFolder(folder.audio);
    if (!read) {
        state.SkipWithError(qPrintable(read.failure().message));
        return;
    }
    const NumberFormat format;
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(checkSaFolder(*read, format));
}
BENCHMARK(CheckGameSizedSaFolder)->Unit(benchmark::kMillisecond);

// Every row of every bank, as listing the whole folder computes them.
void RowTextsOfGameSizedSaFolder(benchmark::State &state) {
    const GameSizedFolder folder;
    const ResultOf<SaFolder> read = readSaFolder(folder.audio);
    if (!read) {
        state.SkipWithError(qPrintable(read.failure().message));
        return;
    }
    const NumberFormat format;
    for ([[maybe_unused]] auto _ : state)
        for (const SaBank &bank : read->banks)
            for (int i = 0; i < int(bank.sounds.size()); ++i)
                benchmark::DoNotOptimize(saRowTexts(bank, i, format));
    state.SetItemsProcessed(state.iterations() * soundsOf(*read));
}
BENCHMARK(RowTextsOfGameSizedSaFolder)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace sondrel
