// Opening the largest GTA2 bank and computing every row's texts, per sound; fitting its columns.
#include "bank/bank_reader.h"
#include "bank/column_widths.h"
#include "bank/row_texts.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"

#include <benchmark/benchmark.h>

namespace sondrel {

namespace {

QString writeLargestGta2Bank(const BankFolder &dir) {
    std::vector<TestRecord> records;
    int32_t offset = 0;
    // Lengths run from 1,000 to 5,999 and then repeat, and each offset is the sum of the lengths
    // before it: 0, 1000, 2001, 3003. The last field alternates between 500 and -1, so the rows do
    // not all give the same texts.
    for (int i = 0; i < MaxSounds; ++i) {
        const int32_t length = 1000 + i % 5000;
        records.push_back({offset, length, 22050, 1000, 100, i % 2 ? -1 : 500});
        offset += length;
    }
    return dir.writeBank(QStringLiteral("bil.sdt"), records);
}

void OpenAndListLargestGta2Bank(benchmark::State &state) {
    const BankFolder dir;
    const QString path = writeLargestGta2Bank(dir);
    const NumberFormat format;
    for (auto _ : state) {
        // Opened inside the loop, so reading the bank counts towards the time of each sound;
        // writing it, above, does not.
        const ResultOf<SoundBank> bank = readBank(path, dir.folder());
        if (!bank) {
            state.SkipWithError("the bank does not open");
            return;
        }
        // DoNotOptimize keeps the compiler from dropping texts that nothing reads.
        for (int i = 0; i < bank->count(); ++i)
            benchmark::DoNotOptimize(RowTexts(*bank, i, format));
    }
    state.SetItemsProcessed(state.iterations() * MaxSounds);
    // The rate is sounds per second, and kInvert turns it into seconds per sound. The console adds
    // the prefix, so 0.0000005 appears as 500n.
    state.counters["ns_per_sound"] =
        benchmark::Counter(double(state.iterations()) * MaxSounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OpenAndListLargestGta2Bank)->Unit(benchmark::kMillisecond);

// What fitting the columns to an open bank costs on top of the open.
void WidestCellsOfLargestGta2Bank(benchmark::State &state) {
    // The bank is written and opened once, outside the loop, so only the search for the widest
    // texts is timed.
    const BankFolder dir;
    const ResultOf<SoundBank> bank = readBank(writeLargestGta2Bank(dir), dir.folder());
    if (!bank) {
        state.SkipWithError("the bank does not open");
        return;
    }
    const NumberFormat format;
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(widestCellTexts(*bank, format));
    state.SetItemsProcessed(state.iterations() * MaxSounds);
}
BENCHMARK(WidestCellsOfLargestGta2Bank)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace sondrel
