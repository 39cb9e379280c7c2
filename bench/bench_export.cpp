// Exporting a 10 MB sound, against a plain copy of the same bytes.
#include "agreeing_prompter.h"
#include "audio/sound_wav.h"
#include "bank/bank_reader.h"
#include "bank/record_fields.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace sondrel {

namespace {

constexpr int32_t SoundBytes = 10 * 1024 * 1024;

void ExportTenMegabyteSound(benchmark::State &state) {
    QTemporaryDir dir;
    {
        QFile sdt(dir.filePath(QStringLiteral("sfx.sdt")));
        sdt.open(QIODevice::WriteOnly);
        sdt.write(LongToBytes(0, 4) + LongToBytes(SoundBytes, 4) + LongToBytes(22050, 4) +
                  LongToBytes(0, 4) + LongToBytes(-1, 4));
        QFile raw(dir.filePath(QStringLiteral("sfx.raw")));
        raw.open(QIODevice::WriteOnly);
        raw.write(QByteArray(SoundBytes, 'x'));
    }
    AppState app;
    app.bank = *ReadBank(dir.filePath(QStringLiteral("sfx.sdt")), dir.path()).bank;
    AgreeingPrompter prompter;
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    const std::filesystem::path raw = dir.filePath(QStringLiteral("sfx.raw")).toStdString();
    const std::filesystem::path copy = dir.filePath(QStringLiteral("copy.raw")).toStdString();

    using Clock = std::chrono::steady_clock;
    Clock::duration exportTime{}, copyTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        WriteSoundWav(app, prompter, out, 0, app.bank.sdtPath, false, false);
        exportTime += Clock::now() - start;
        start = Clock::now();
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
BENCHMARK(ExportTenMegabyteSound)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

} // namespace sondrel
