// Comparing a bank of Vice City's size (9,941 sounds, 340 MB) with its backup, against reading
// both data files through once: the comparison should take under 1.5 times the reading.
#include "backup/backup_comparison.h"
#include "read_whole.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr qint64 Piece = qint64(1) << 20;

std::vector<TestRecord> viceCityRecords() {
    std::vector<TestRecord> records;
    int32_t offset = 0;
    for (int i = 0; i < 9941; ++i) {
        const int32_t length = 2 * (8000 + (i * 7919) % 18000);
        records.push_back({offset, length, 22050, 0, 0, -1});
        offset += length;
    }
    return records;
}

// The bank and its backup, written once: one sound in a hundred has another rate in the bank,
// and one in a thousand other bytes.
struct ViceCityPair {
    ViceCityPair() {
        const std::vector<TestRecord> records = viceCityRecords();
        backups.writeBank(u"sfx.sdt"_s, records);
        std::vector<TestRecord> changed = records;
        for (std::size_t i = 0; i < changed.size(); i += 100)
            changed[i].sampleRate = 32000;
        const QString sdt = games.writeBank(u"sfx.sdt"_s, changed);
        QFile raw(games.path(u"sfx.raw"_s));
        if (raw.open(QIODevice::ReadWrite))
            for (std::size_t i = 5; i < changed.size(); i += 1000) {
                raw.seek(changed[i].offset + changed[i].length / 2);
                raw.write("!");
            }
        bank = *readBank(sdt, games.folder());
    }
    BankFolder games;
    BankFolder backups;
    SoundBank bank;
};

const ViceCityPair &pair() {
    static const ViceCityPair written;
    return written;
}

double readBothSeconds() {
    std::vector<char> buffer(Piece);
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(readWhole(pair().games.path(u"sfx.raw"_s), buffer) +
                             readWhole(pair().backups.path(u"sfx.raw"_s), buffer));
    return double(timer.nsecsElapsed()) / 1e9;
}

void ReadBothDataFiles(benchmark::State &state) {
    std::vector<char> buffer(Piece);
    qint64 bytes = 0;
    for ([[maybe_unused]] auto _ : state)
        bytes += readWhole(pair().games.path(u"sfx.raw"_s), buffer) +
                 readWhole(pair().backups.path(u"sfx.raw"_s), buffer);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(ReadBothDataFiles)->Unit(benchmark::kMillisecond);

// times_reading: the comparison's time over that of reading both data files just before it.
void CompareWithBackup(benchmark::State &state) {
    const QString base = pair().backups.path(u"sfx"_s);
    double compared = 0;
    double read = 0;
    std::size_t found = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        read += readBothSeconds();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const auto differences = compareWithBackup(pair().bank, base);
        compared += double(timer.nsecsElapsed()) / 1e9;
        found = differences ? differences->size() : 0;
    }
    state.counters["differ"] = double(found);
    state.counters["times_reading"] = compared / read;
}
BENCHMARK(CompareWithBackup)->Unit(benchmark::kMillisecond);

// After a change of a few sounds only they are compared again.
void CompareTenSoundsWithBackup(benchmark::State &state) {
    const QString base = pair().backups.path(u"sfx"_s);
    const std::vector<int> changed{0, 5, 100, 1000, 2000, 4000, 6000, 8000, 9000, 9940};
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(compareSoundsWithBackup(pair().bank, base, changed));
}
BENCHMARK(CompareTenSoundsWithBackup)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace sondrel
