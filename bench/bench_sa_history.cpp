// Undoing a change of a San Andreas folder the size of the game's (sparse paks of 2.3 GB, 710
// banks) against making it, in the same round: a sound of the same length (its bytes and entry
// written back in place) and one of another length (BankLkup.dat's record written back and the
// pak cut to its old end). Goal for both: at most 1.2 times making the change.
#include "change_timing.h"
#include "sa_game_folder.h"
#include "store/sa_change.h"
#include "store/sa_history.h"
#include "store/sa_open.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace sondrel {

namespace {

// Bank 100 holds 101 sounds of about 32 KB; the sound changed is in its middle.
constexpr int Bank = 100;
constexpr int Sound = 50;

class FolderOnDisk {
public:
    FolderOnDisk() : folder(openSaFolder(disk.audio).value()) {}
    ~FolderOnDisk() { (void)clearHistory(saHistorySubject(folder)); }
    FolderOnDisk(const FolderOnDisk &) = delete;
    FolderOnDisk &operator=(const FolderOnDisk &) = delete;

    qint64 soundSize() const { return folder.banks[Bank].sounds[Sound].size; }
    bool replace(qint64 length) {
        QBuffer samples;
        samples.setData(QByteArray(length, 'u'));
        samples.open(QIODevice::ReadOnly);
        FileOps ops;
        return report(writeSaBankChange(folder, Bank,
                                        {{Sound, SampleData{&samples, 0, length}, {}, {}, {}}}, ops)
                          .result());
    }
    bool undo() {
        FileOps ops;
        return report(undoSaChange(folder, ops));
    }

private:
    static bool report(const Result &result) {
        if (!result)
            qWarning("%s", qPrintable(result.failure().message));
        return result.ok();
    }

    GameSizedFolder disk;
    SaFolder folder;
};

// The first round makes the change untimed; each round then undoes it and makes it again.
void measureUndo(benchmark::State &state, FolderOnDisk &folder, qint64 length) {
    measure(
        state, [&](int) { return folder.undo(); }, [&] { return folder.replace(length); },
        [&](int round) { return round > 0 || folder.replace(length); });
}

void UndoASaSoundOfTheSameLengthAgainstMakingIt(benchmark::State &state) {
    FolderOnDisk folder;
    measureUndo(state, folder, folder.soundSize());
}

void UndoASaSoundOfAnotherLengthAgainstMakingIt(benchmark::State &state) {
    FolderOnDisk folder;
    measureUndo(state, folder, folder.soundSize() + 1000);
}

BENCHMARK(UndoASaSoundOfTheSameLengthAgainstMakingIt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(UndoASaSoundOfAnotherLengthAgainstMakingIt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

} // namespace sondrel
