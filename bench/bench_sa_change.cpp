// Changing a San Andreas folder the size of the game's (sparse paks of 2.3 GB, 710 banks), each
// change (the engine's call, its history included) against what it must at least cost, in the
// same round: a sound of the same length against writing its bytes once in place into a file on
// the same disk and flushing them (goal at most 3 times), one of another length against writing
// the rebuilt bank at the end of a file and BankLkup.dat in place, each flushed once (goal at
// most 3 times); and a change of one sound in each of many banks of a pak, as Import Folder of a
// pak makes it, against writing all their bytes (or all the rebuilt banks) once and flushing
// them.
#include "change_timing.h"
#include "sa_game_folder.h"
#include "store/sa_change.h"
#include "store/sa_open.h"

#include <QBuffer>

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace sondrel {

namespace {

// Bank 100 holds 101 sounds of about 32 KB; the sound replaced is in its middle.
constexpr int Bank = 100;
constexpr int Sound = 50;

class FolderOnDisk {
public:
    FolderOnDisk() : folder(openSaFolder(disk.audio).value()) {}

    bool replace(qint64 length) {
        QBuffer samples;
        samples.setData(QByteArray(length, 'n'));
        samples.open(QIODevice::ReadOnly);
        FileOps ops;
        const auto changed = writeSaBankChange(
            folder, Bank, {{Sound, SampleData{&samples, 0, length}, {}, {}, {}}}, ops);
        if (!changed)
            qWarning("%s", qPrintable(changed.failure().message));
        return changed.ok();
    }
    // Sound Sound (or the middle one) of each of the banks, of length plus delta, in one change.
    bool replaceInEach(const std::vector<int> &banks, qint64 delta) {
        std::vector<std::unique_ptr<QBuffer>> samples;
        std::vector<SaBankChanges> changes;
        for (const int bank : banks) {
            const int index = middleOf(bank);
            const qint64 length = folder.banks[bank].sounds[index].size + delta;
            samples.push_back(std::make_unique<QBuffer>());
            samples.back()->setData(QByteArray(length, 'n'));
            samples.back()->open(QIODevice::ReadOnly);
            changes.push_back(
                {bank, {{index, SampleData{samples.back().get(), 0, length}, {}, {}, {}}}});
        }
        FileOps ops;
        const auto changed = writeSaBanksChange(folder, changes, ops);
        if (!changed)
            qWarning("%s", qPrintable(changed.failure().message));
        return changed.ok();
    }
    // The first banks of the pak, at most count of them.
    std::vector<int> banksOf(int pak, std::size_t count) const {
        std::vector<int> banks = folder.banksOf(pak);
        banks.resize(std::min(count, banks.size()));
        return banks;
    }
    qint64 middleSoundsSize(const std::vector<int> &banks) const {
        qint64 sum = 0;
        for (const int bank : banks)
            sum += folder.banks[bank].sounds[middleOf(bank)].size;
        return sum;
    }
    qint64 banksSize(const std::vector<int> &banks) const {
        qint64 sum = 0;
        for (const int bank : banks)
            sum += SaBankHeaderSize + folder.banks[bank].place.dataSize;
        return sum;
    }
    qint64 soundSize() const { return folder.banks[Bank].sounds[Sound].size; }
    qint64 bankSize() const { return SaBankHeaderSize + folder.banks[Bank].place.dataSize; }
    qint64 lookupSize() const { return qint64(folder.banks.size()) * SaLookupRecordSize; }
    QString path(const QString &name) const { return disk.fixture.config(name); }
    // A file of bytes beside BankLkup.dat, for a baseline to write into in place.
    QString madeFile(const QString &name, qint64 bytes) const {
        const QString made = path(name);
        return writeOnce(made, bytes) ? made : QString();
    }

private:
    int middleOf(int bank) const { return int(folder.banks[bank].sounds.size()) / 2; }

    GameSizedFolder disk;
    SaFolder folder;
};

void ReplaceASaSoundWithOneOfTheSameLength(benchmark::State &state) {
    FolderOnDisk folder;
    const qint64 length = folder.soundSize();
    const QString once = folder.madeFile(QStringLiteral("once.raw"), length);
    measure(
        state, [&](int) { return folder.replace(length); },
        [&] { return writeInPlace(once, 0, length); });
    state.counters["sound_bytes"] = double(length);
}

void ReplaceASaSoundWithOneOfAnotherLength(benchmark::State &state) {
    FolderOnDisk folder;
    const qint64 length = folder.soundSize();
    const QString bankOnce = folder.madeFile(QStringLiteral("bank.raw"), 0);
    const QString lookupOnce = folder.madeFile(QStringLiteral("lookup.raw"), folder.lookupSize());
    // Alternately longer and shorter, so every round writes the bank anew.
    measure(
        state, [&](int round) { return folder.replace(length + (round % 2 ? -1000 : 1000)); },
        [&] {
            return appendOnce(bankOnce, folder.bankSize()) &&
                   writeInPlace(lookupOnce, 0, folder.lookupSize());
        });
    state.counters["bank_bytes"] = double(folder.bankSize());
}

// GENRL's first 60 banks, one sound of each.
void ReplaceASoundOfTheSameLengthInEachOfManyBanks(benchmark::State &state) {
    FolderOnDisk folder;
    const std::vector<int> banks = folder.banksOf(1, 60);
    const qint64 bytes = folder.middleSoundsSize(banks);
    const QString once = folder.madeFile(QStringLiteral("once.raw"), bytes);
    measure(
        state, [&](int) { return folder.replaceInEach(banks, 0); },
        [&] { return writeInPlace(once, 0, bytes); });
    state.counters["banks"] = double(banks.size());
    state.counters["sound_bytes"] = double(bytes);
}

// GENRL's first 20 banks rebuilt at its end, one sound of each longer or shorter.
void ReplaceASoundOfAnotherLengthInEachOfManyBanks(benchmark::State &state) {
    FolderOnDisk folder;
    const std::vector<int> banks = folder.banksOf(1, 20);
    const QString banksOnce = folder.madeFile(QStringLiteral("banks.raw"), 0);
    const QString lookupOnce = folder.madeFile(QStringLiteral("lookup.raw"), folder.lookupSize());
    measure(
        state, [&](int round) { return folder.replaceInEach(banks, round % 2 ? -1000 : 1000); },
        [&] {
            return appendOnce(banksOnce, folder.banksSize(banks)) &&
                   writeInPlace(lookupOnce, 0, folder.lookupSize());
        });
    state.counters["banks"] = double(banks.size());
    state.counters["bank_bytes"] = double(folder.banksSize(banks));
}

BENCHMARK(ReplaceASaSoundWithOneOfTheSameLength)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReplaceASaSoundWithOneOfAnotherLength)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReplaceASoundOfTheSameLengthInEachOfManyBanks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(ReplaceASoundOfAnotherLengthInEachOfManyBanks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace

} // namespace sondrel
