#pragma once

// Timing a change against its baseline, round by round and interleaved, with the peak memory of
// each change.
#include "durable_copy.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

#include <unistd.h>

namespace sondrel {

using Clock = std::chrono::steady_clock;

// Writes bytes into a new file at path and flushes it.
inline bool writeOnce(const QString &path, qint64 bytes) {
    QFile out(path);
    const QByteArray data(bytes, 'w');
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == bytes &&
           flushed(out);
}

// Writes bytes into out from where it stands, from one piece made once (as the engine streams its
// pieces), and flushes their data as the engine does.
inline bool writePieces(QFile &out, qint64 bytes) {
    static const QByteArray piece(1 << 20, 'w');
    for (qint64 done = 0; done < bytes;) {
        const qint64 count = std::min<qint64>(piece.size(), bytes - done);
        if (out.write(piece.constData(), count) != count)
            return false;
        done += count;
    }
    return fdatasync(out.handle()) == 0;
}

// Writes bytes into the existing file at path from at on, in place: the least a change of that
// many bytes of a file costs.
inline bool writeInPlace(const QString &path, qint64 at, qint64 bytes) {
    QFile out(path);
    return out.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && out.seek(at) &&
           writePieces(out, bytes);
}

// Writes bytes at the end of the file at path: the least writing a bank anew at the end of its
// pak costs.
inline bool appendOnce(const QString &path, qint64 bytes) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) &&
           writePieces(out, bytes);
}

// The most memory the process held since the last reset, in MB (Linux).
inline void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

inline double peakMemoryMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

struct Timed {
    Clock::duration change{};
    Clock::duration baseline{};
    double peakMB = 0;
    double minRatio = std::numeric_limits<double>::max();
    double maxRatio = 0;
};

// Times change() and baseline() one after the other in every iteration, and reports the mean
// ratio with the least and the most of a round's; prepare() before each round is not timed.
inline void measure(benchmark::State &state, const std::function<bool(int round)> &change,
                    const std::function<bool()> &baseline,
                    const std::function<bool(int round)> &prepare = {}) {
    Timed timed;
    int round = 0;
    for (auto _ : state) {
        if (prepare && !prepare(round))
            state.SkipWithError("preparing the round failed");
        resetPeakMemory();
        auto start = Clock::now();
        if (!change(round++))
            state.SkipWithError("the change failed");
        const Clock::duration changed = Clock::now() - start;
        timed.peakMB = std::max(timed.peakMB, peakMemoryMB());
        start = Clock::now();
        if (!baseline())
            state.SkipWithError("the baseline failed");
        const Clock::duration floor = Clock::now() - start;
        timed.change += changed;
        timed.baseline += floor;
        const double ratio =
            double(changed.count()) / double(std::max<Clock::rep>(floor.count(), 1));
        timed.minRatio = std::min(timed.minRatio, ratio);
        timed.maxRatio = std::max(timed.maxRatio, ratio);
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["change_ms"] = ms(timed.change);
    state.counters["baseline_ms"] = ms(timed.baseline);
    state.counters["ratio"] = ms(timed.change) / ms(timed.baseline);
    state.counters["ratio_min"] = timed.minRatio;
    state.counters["ratio_max"] = timed.maxRatio;
    state.counters["peak_MB"] = timed.peakMB;
}

} // namespace sondrel
