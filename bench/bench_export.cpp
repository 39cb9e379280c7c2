// Exporting a 10 MB sound, against a plain copy of the same bytes.
#include "audio/sound_wav.h"
#include "bank/bank_reader.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace sondrel {

namespace {

constexpr int32_t SoundBytes = 10 * 1024 * 1024;

void ExportTenMegabyteSound(benchmark::State &state) {
    const BankFolder dir;
    // A single record at offset 0 that covers 10,485,760 bytes, so the data file holds nothing but
    // the exported sound, and copying all of it is a fair reference.
    ResultOf<SoundBank> bank =
        readBank(dir.writeBank(QStringLiteral("sfx.sdt"), {{0, SoundBytes}}), dir.folder());
    if (!bank) {
        state.SkipWithError("the bank does not open");
        return;
    }
    const PreviewOverrides previewOverrides;
    // Default-seeded, so every run draws the same sequence.
    std::mt19937 random;
    const QString out = dir.path(QStringLiteral("out.wav"));
    const std::filesystem::path raw = dir.path(QStringLiteral("sfx.raw")).toStdString();
    const std::filesystem::path copy = dir.path(QStringLiteral("copy.raw")).toStdString();

    using Clock = std::chrono::steady_clock;
    // The library's own time covers export and copy together, so each gets its own total.
    Clock::duration exportTime{}, copyTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        // Exports sound 0 to the same path each round, so rounds after the first write over an
        // existing file.
        if (!WriteSoundWav(*bank, previewOverrides, random, out, 0, bank->sdtPath, false, false))
            state.SkipWithError("export failed");
        exportTime += Clock::now() - start;
        start = Clock::now();
        // Without overwrite_existing the second round would fail on the copy left by the first.
        std::filesystem::copy_file(raw, copy, std::filesystem::copy_options::overwrite_existing);
        copyTime += Clock::now() - start;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["export_ms"] = ms(exportTime);
    state.counters["copy_ms"] = ms(copyTime);
    state.counters["ratio"] = ms(exportTime) / ms(copyTime);
}
// The library chooses how many iterations fill two seconds, which is why the totals are divided by
// state.iterations().
BENCHMARK(ExportTenMegabyteSound)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

} // namespace sondrel
