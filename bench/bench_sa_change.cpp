// Changing a San Andreas folder the size of the game's (sparse paks of 2.3 GB, 710 banks), each
// change against what it must at least cost: a sound of the same length against writing its
// bytes once and flushing them (goal at most 3 times), one of another length against writing
// the rebuilt bank and BankLkup.dat once and flushing them (goal at most 3 times).
#include "change_timing.h"
#include "sa_game_folder.h"
#include "store/sa_change.h"
#include "store/sa_open.h"

#include <QBuffer>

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
    qint64 soundSize() const { return folder.banks[Bank].sounds[Sound].size; }
    qint64 bankSize() const { return SaBankHeaderSize + folder.banks[Bank].place.dataSize; }
    qint64 lookupSize() const { return qint64(folder.banks.size()) * SaLookupRecordSize; }
    QString path(const QString &name) const { return disk.fixture.config(name); }

private:
    GameSizedFolder disk;
    SaFolder folder;
};

void ReplaceASaSoundWithOneOfTheSameLength(benchmark::State &state) {
    FolderOnDisk folder;
    const qint64 length = folder.soundSize();
    const QString once = folder.path(QStringLiteral("once.raw"));
    measure(
        state, [&](int) { return folder.replace(length); },
        [&] { return writeOnce(once, length); });
    state.counters["sound_bytes"] = double(length);
}

void ReplaceASaSoundWithOneOfAnotherLength(benchmark::State &state) {
    FolderOnDisk folder;
    const qint64 length = folder.soundSize();
    const QString bankOnce = folder.path(QStringLiteral("bank.raw"));
    const QString lookupOnce = folder.path(QStringLiteral("lookup.raw"));
    // Alternately longer and shorter, so every round writes the bank anew.
    measure(
        state, [&](int round) { return folder.replace(length + (round % 2 ? -1000 : 1000)); },
        [&] {
            return writeOnce(bankOnce, folder.bankSize()) &&
                   writeOnce(lookupOnce, folder.lookupSize());
        });
    state.counters["bank_bytes"] = double(folder.bankSize());
}

BENCHMARK(ReplaceASaSoundWithOneOfTheSameLength)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReplaceASaSoundWithOneOfAnotherLength)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

} // namespace sondrel
