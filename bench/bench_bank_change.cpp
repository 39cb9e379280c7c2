// The bank engine on a 340 MB bank of 9,941 sounds (the size of Vice City's sfx), each change
// against what it must at least cost: writing the changed bytes once and flushing them, or a
// durable copy of the data file (a plain copy flushed to disk). Peak memory is measured per change
// (the peak is reset before each), so it shows what the engine itself holds.
#include "bank/bank_reader.h"
#include "big_bank.h"
#include "change_timing.h"
#include "durable_copy.h"
#include "store/bank_change.h"
#include "store/bank_open.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <unistd.h>

namespace sondrel {

namespace {

constexpr int Sounds = BigBankSounds;
constexpr int32_t LastLength = BigBankLastLength;
constexpr int32_t Length = BigBankLength;

// Every sound of one byte repeated, the last of another.
QString writeBank(const QTemporaryDir &dir) {
    return writeBigBank(dir.path(), QStringLiteral("sfx"), [](int index, int32_t length) {
        return QByteArray(length, index == Sounds - 1 ? 'l' : 'r');
    });
}

class BankOnDisk {
public:
    BankOnDisk() : bank(readBank(writeBank(dir), dir.path()).value()) {}

    // One change of new data for each index, all lengths given.
    bool change(const std::vector<std::pair<int, qint64>> &sounds) {
        std::vector<QBuffer> buffers(sounds.size());
        std::vector<SoundChange> changes;
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            buffers[i].setData(QByteArray(sounds[i].second, 'n'));
            buffers[i].open(QIODevice::ReadOnly);
            changes.push_back(
                {sounds[i].first, {}, SampleData{&buffers[i], 0, sounds[i].second}, {}});
        }
        FileOps ops;
        return writeBankChange(bank, changes, ops).ok();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    const QString &rawPath() const { return bank.rawPath; }

private:
    QTemporaryDir dir;
    SoundBank bank;
};

void ReplaceTheLastSound(benchmark::State &state) {
    BankOnDisk bank;
    const QString once = bank.path(QStringLiteral("once.raw"));
    // Alternately longer and shorter than it was, so every round moves the file's end.
    const auto length = [](int round) { return LastLength + (round % 2 ? -1000 : 1000); };
    int round = 0;
    measure(
        state,
        [&](int r) {
            return bank.change({{Sounds - 1, length(round = r)}});
        },
        [&] { return writeOnce(once, length(round)); });
}

void ReplaceASoundInTheMiddleWithOneOfTheSameLength(benchmark::State &state) {
    BankOnDisk bank;
    const QString once = bank.path(QStringLiteral("once.raw"));
    measure(
        state,
        [&](int) {
            return bank.change({{Sounds / 2, Length}});
        },
        [&] { return writeOnce(once, Length); });
}

void ReplaceTheSecondSound(benchmark::State &state) {
    BankOnDisk bank;
    const QString copy = bank.path(QStringLiteral("copy.raw"));
    measure(
        state,
        [&](int round) {
            return bank.change({{1, Length + (round % 2 ? 0 : 1000)}});
        },
        [&] { return durableCopy(bank.rawPath(), copy); });
}

void ClearTenSoundsSpreadOverTheBank(benchmark::State &state) {
    BankOnDisk bank;
    const QString copy = bank.path(QStringLiteral("copy.raw"));
    std::vector<std::pair<int, qint64>> cleared;
    std::vector<std::pair<int, qint64>> refilled;
    for (int i = 0; i < 10; ++i) {
        cleared.emplace_back(1 + i * (Sounds / 10), 0);
        refilled.emplace_back(1 + i * (Sounds / 10), Length);
    }
    // Each round first puts the sounds back, so every clear finds them full.
    measure(
        state, [&](int) { return bank.change(cleared); },
        [&] { return durableCopy(bank.rawPath(), copy); },
        [&](int round) { return round == 0 || bank.change(refilled); });
}

// A GTA3 bank of sounds of 100 bytes each, whose first sound's rate each change sets to the other
// of two.
class ManySounds {
public:
    explicit ManySounds(int count) {
        QByteArray records;
        for (int i = 0; i < count; ++i)
            records += LongToBytes(i * 100, 4).value() + LongToBytes(100, 4).value() +
                       LongToBytes(22050, 4).value() + LongToBytes(0, 4).value() +
                       LongToBytes(-1, 4).value();
        QFile sdt(dir.filePath(QStringLiteral("sfx.sdt")));
        QFile raw(dir.filePath(QStringLiteral("sfx.raw")));
        if (sdt.open(QIODevice::WriteOnly) && raw.open(QIODevice::WriteOnly)) {
            sdt.write(records);
            raw.write(QByteArray(qsizetype(count) * 100, 'r'));
        }
        sdt.close();
        raw.close();
        bank = readBank(sdt.fileName(), dir.path()).value();
    }

    bool pitch() {
        rate = rate == 22050 ? 11025 : 22050;
        FileOps ops;
        return writeBankChange(bank, {{0, {{RecordField::SampleRate, rate}}, std::nullopt, {}}},
                               ops)
            .ok();
    }

private:
    QTemporaryDir dir;
    SoundBank bank;
    int32_t rate = 22050;
};

// The same change of one sound's fields on the most sounds a bank holds and on 1,000: what the
// engine does follows what the change touches, not the bank's size.
void PitchOfOneSoundOf32767AgainstTheSameOf1000(benchmark::State &state) {
    ManySounds large(MaxSounds);
    ManySounds small(1000);
    measure(
        state, [&](int) { return large.pitch(); }, [&] { return small.pitch(); });
}

BENCHMARK(ReplaceTheLastSound)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReplaceASoundInTheMiddleWithOneOfTheSameLength)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(ReplaceTheSecondSound)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ClearTenSoundsSpreadOverTheBank)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(PitchOfOneSoundOf32767AgainstTheSameOf1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

} // namespace

} // namespace sondrel
