// Opening the largest GTA2 bank and computing every row's texts, per sound.
#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "bank/row_texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace sondrel {

namespace {

QString writeLargestGta2Bank(const QTemporaryDir &dir) {
    QByteArray sdt;
    int32_t offset = 0;
    for (int i = 0; i < MaxSounds; ++i) {
        const int32_t length = 1000 + i % 5000;
        sdt += LongToBytes(offset, 4) + LongToBytes(length, 4) + LongToBytes(22050, 4) +
               LongToBytes(1000, 4) + LongToBytes(100, 4) + LongToBytes(i % 2 ? -1 : 500, 4);
        offset += length;
    }
    const QString path = dir.filePath(QStringLiteral("bil.sdt"));
    QFile sdtFile(path);
    sdtFile.open(QIODevice::WriteOnly);
    sdtFile.write(sdt);
    QFile raw(dir.filePath(QStringLiteral("bil.raw")));
    raw.open(QIODevice::WriteOnly);
    raw.resize(offset);
    return path;
}

void OpenAndListLargestGta2Bank(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = writeLargestGta2Bank(dir);
    const NumberFormat format;
    for (auto _ : state) {
        const BankReadResult result = ReadBank(path, dir.path());
        for (int i = 0; i < result.bank->count(); ++i)
            benchmark::DoNotOptimize(RowTexts(*result.bank, i, format));
    }
    state.SetItemsProcessed(state.iterations() * MaxSounds);
    state.counters["ns_per_sound"] =
        benchmark::Counter(double(state.iterations()) * MaxSounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OpenAndListLargestGta2Bank)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace sondrel
