// Whole-bank work on a Vice City-sized bank (9,941 sounds, 340 MB): Export All against a plain
// copy of its data file, with the peak memory of the run.
#include "agreeing_prompter.h"
#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "edit/export_all.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace sondrel {

namespace {

constexpr int Sounds = 9941;
constexpr int64_t BankBytes = 340LL * 1000 * 1000;

QString writeBank(const QString &folder) {
    const int32_t length = static_cast<int32_t>(BankBytes / Sounds);
    QFile sdt(QDir(folder).filePath(QStringLiteral("sfx.sdt")));
    sdt.open(QIODevice::WriteOnly);
    for (int i = 0; i < Sounds; ++i)
        sdt.write(*LongToBytes(i * length, 4) + *LongToBytes(length, 4) + *LongToBytes(22050, 4) +
                  *LongToBytes(0, 4) + *LongToBytes(-1, 4));
    QFile raw(QDir(folder).filePath(QStringLiteral("sfx.raw")));
    raw.open(QIODevice::WriteOnly);
    QByteArray piece(length, Qt::Uninitialized);
    for (int i = 0; i < Sounds; ++i) {
        piece.fill(char(i));
        raw.write(piece);
    }
    return sdt.fileName();
}

bool plainCopy(const QString &from, const QString &to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

double milliseconds(std::chrono::steady_clock::duration d, benchmark::State &state) {
    return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
}

void peakMemory(benchmark::State &state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void ExportAllOf340MegabyteBank(benchmark::State &state) {
    QTemporaryDir dir;
    const ResultOf<SoundBank> bank = readBank(writeBank(dir.path()), dir.path());
    if (!bank) {
        state.SkipWithError("the bank does not open");
        return;
    }
    AgreeingPrompter prompter;
    NoProgress progress;
    const QString folder = dir.filePath(QStringLiteral("export"));
    const QString copy = dir.filePath(QStringLiteral("copy.raw"));

    using Clock = std::chrono::steady_clock;
    Clock::duration exportTime{}, copyTime{};
    for (auto _ : state) {
        // Into an empty folder, as a modder starts.
        QDir(folder).removeRecursively();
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
    state.counters["export_all_ms"] = milliseconds(exportTime, state);
    state.counters["plain_copy_ms"] = milliseconds(copyTime, state);
    state.counters["ratio"] = milliseconds(exportTime, state) / milliseconds(copyTime, state);
    peakMemory(state);
}
BENCHMARK(ExportAllOf340MegabyteBank)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace sondrel
