// What the history costs on a 340 MB bank of 9,941 sounds whose samples compress as little as real
// ones: each change recorded against the same change kept out of the history (replacing one
// sound, Restore All), and undoing a change against making it. Each figure is the ratio of the
// two times, with the fastest and slowest round of each.
#include "bank/bank_reader.h"
#include "big_bank.h"
#include "store/bank_open.h"
#include "store/detail/recorded_change.h"
#include "store/history.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>

namespace sondrel {

namespace {

using Clock = std::chrono::steady_clock;

// A change kept out of the history: what the cost of the history is measured against.
HistoryStep unrecorded() {
    HistoryStep step;
    step.kind = HistoryEntry::Pending::None;
    return step;
}

// 4 MB of a random walk of 16-bit samples, which sounds take in turn: repeats lie further apart
// than the compressor looks back, so the bank compresses about as real sounds do.
const QByteArray &noise() {
    static const QByteArray bytes = [] {
        QByteArray out(4 << 20, Qt::Uninitialized);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> step(-900, 900);
        int sample = 0;
        for (qsizetype i = 0; i + 1 < out.size(); i += 2) {
            sample = std::clamp(sample + step(random), -32768, 32767);
            out[i] = char(sample & 0xFF);
            out[i + 1] = char((sample >> 8) & 0xFF);
        }
        return out;
    }();
    return bytes;
}

QByteArray noiseSamples(int index, int32_t length) {
    const qsizetype start = (qsizetype(index) * 8191 * 2) % (noise().size() - length);
    return noise().mid(start, length);
}

// The bank, and in folders below the backup Restore All brings back (another take of noise) and
// a copy of the bank as it was first, which Restore All brings back in turn.
class NoisyBank {
public:
    NoisyBank() {
        for (const char *name : {"backup", "first"})
            QDir(dir.path()).mkpath(QString::fromLatin1(name));
        writeBigBank(dir.filePath(QStringLiteral("backup")), QStringLiteral("sfx"),
                     [](int index, int32_t length) { return noiseSamples(index + 5, length); });
        writeBigBank(dir.filePath(QStringLiteral("first")), QStringLiteral("sfx"), noiseSamples);
        bank = readBank(writeBigBank(dir.path(), QStringLiteral("sfx"), noiseSamples), dir.path())
                   .value();
    }

    // Sound index (the second: the whole data file moves; the last: a change in place) longer by
    // 1,000 bytes in even rounds, back to its length in odd ones.
    bool replace(int index, int round, bool recorded) {
        const qint64 length = (index == BigBankSounds - 1 ? BigBankLastLength : BigBankLength) +
                              (round % 2 ? 0 : 1000);
        QBuffer data;
        data.setData(noiseSamples(round + 11, int32_t(length)));
        data.open(QIODevice::ReadOnly);
        const std::vector<SoundChange> changes{{index, {}, SampleData{&data, 0, length}, {}}};
        FileOps ops;
        return writeRecordedChange(bank, changes, ops, WriteMethod::Cheapest, nullptr,
                                   recorded ? newChange(QStringLiteral("Import")) : unrecorded())
            .ok();
    }
    // The backup's pair in even rounds, the bank's first one in odd ones.
    bool restoreAll(int round, bool recorded) {
        const QString from =
            dir.filePath(round % 2 ? QStringLiteral("first/sfx") : QStringLiteral("backup/sfx"));
        QFile sdt(from + QStringLiteral(".sdt"));
        QFile raw(from + QStringLiteral(".raw"));
        FileOps ops;
        return sdt.open(QIODevice::ReadOnly) && raw.open(QIODevice::ReadOnly) &&
               replaceRecordedBankFiles(bank, sdt, raw, ops, nullptr,
                                        recorded ? newChange(QStringLiteral("Restore All"))
                                                 : unrecorded())
                   .ok();
    }
    bool undo() {
        FileOps ops;
        return undoChange(bank, ops).ok();
    }

private:
    QTemporaryDir dir;
    SoundBank bank;
};

struct Rounds {
    std::vector<double> first;  // ms
    std::vector<double> second; // ms
};

// Times first() and then second() in every round.
void measure(benchmark::State &state, const std::function<bool(int round)> &first,
             const std::function<bool(int round)> &second) {
    Rounds rounds;
    int round = 0;
    const auto timed = [&](const std::function<bool(int)> &work, std::vector<double> &into) {
        const auto start = Clock::now();
        if (!work(round))
            state.SkipWithError("a change failed");
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    for (auto _ : state) {
        timed(first, rounds.first);
        timed(second, rounds.second);
        ++round;
    }
    const auto total = [](const std::vector<double> &times) {
        double sum = 0;
        for (double time : times)
            sum += time;
        return sum;
    };
    state.counters["first_ms"] = total(rounds.first) / double(rounds.first.size());
    state.counters["second_ms"] = total(rounds.second) / double(rounds.second.size());
    state.counters["ratio"] = total(rounds.second) / total(rounds.first);
    state.counters["second_min_ms"] = *std::min_element(rounds.second.begin(), rounds.second.end());
    state.counters["second_max_ms"] = *std::max_element(rounds.second.begin(), rounds.second.end());
    state.counters["first_min_ms"] = *std::min_element(rounds.first.begin(), rounds.first.end());
    state.counters["first_max_ms"] = *std::max_element(rounds.first.begin(), rounds.first.end());
}

// first: the change kept out of the history; second: the same change recorded.
void ReplaceOneSoundRecordedAgainstUnrecorded(benchmark::State &state) {
    NoisyBank bank;
    const int index = int(state.range(0));
    measure(
        state, [&](int round) { return bank.replace(index, 2 * round, false); },
        [&](int round) { return bank.replace(index, 2 * round + 1, true); });
}

void RestoreAllRecordedAgainstUnrecorded(benchmark::State &state) {
    NoisyBank bank;
    measure(
        state, [&](int round) { return bank.restoreAll(2 * round, false); },
        [&](int round) { return bank.restoreAll(2 * round + 1, true); });
}

// first: making the change (recorded); second: undoing it.
void UndoReplacingOneSoundAgainstMakingIt(benchmark::State &state) {
    NoisyBank bank;
    const int index = int(state.range(0));
    measure(
        state, [&](int) { return bank.replace(index, 0, true); }, [&](int) { return bank.undo(); });
}

void UndoRestoreAllAgainstMakingIt(benchmark::State &state) {
    NoisyBank bank;
    measure(
        state, [&](int) { return bank.restoreAll(0, true); }, [&](int) { return bank.undo(); });
}

// The sound replaced: the second (a full rewrite) or the last (in place, a few milliseconds: more
// rounds steady its figure).
BENCHMARK(ReplaceOneSoundRecordedAgainstUnrecorded)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK(ReplaceOneSoundRecordedAgainstUnrecorded)
    ->Arg(BigBankSounds - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(RestoreAllRecordedAgainstUnrecorded)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(UndoReplacingOneSoundAgainstMakingIt)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK(UndoReplacingOneSoundAgainstMakingIt)
    ->Arg(BigBankSounds - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(UndoRestoreAllAgainstMakingIt)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

} // namespace sondrel
