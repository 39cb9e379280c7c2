// Replacing one sound near the start of a 200 MB GTA3-style bank, against a durable copy of its
// data file (a plain copy flushed to disk, as the engine flushes its own files), and the peak
// memory of the whole run.
#include "agreeing_prompter.h"
#include "bank/bank_reader.h"
#include "edit/replace_sound.h"
#include "support/bank_fixture.h"

#include <QBuffer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

namespace sondrel {

namespace {

// With the size below this makes sounds of 69,905 bytes; the division drops the remainder, so the
// data file is 200 bytes short of 200 MB.
constexpr int Sounds = 3000;
constexpr int64_t BankBytes = 200LL * 1024 * 1024;

// Copies in pieces of 1 MB, so the reference does not raise the peak memory by the size of the
// bank. Returns false if either file cannot be opened or the final sync fails.
bool durableCopy(const QString &from, const QString &to) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 got; (got = in.read(piece.data(), piece.size())) > 0;)
        out.write(piece.constData(), got);
    // The order matters: flush hands Qt's buffer to the system, and fsync can only put on the disk
    // what the system already has.
    out.flush();
    return fsync(out.handle()) == 0;
}

void ReplaceNearTheStartOf200MegabyteBank(benchmark::State &state) {
    const BankFolder dir;
    const int32_t length = static_cast<int32_t>(BankBytes / Sounds);
    ResultOf<SoundBank> bank = readBank(
        dir.writeBank(QStringLiteral("sfx.sdt"), backToBack(std::vector<int32_t>(Sounds, length))),
        dir.folder());
    if (!bank) {
        state.SkipWithError("the bank does not open");
        return;
    }
    ChangeSession session;
    // Just a text, with no backup made under that name here.
    session.BankBackupBase = QStringLiteral("none needed");
    AgreeingPrompter prompter;
    const QString copy = dir.path(QStringLiteral("copy.raw"));

    using Clock = std::chrono::steady_clock;
    Clock::duration replaceTime{}, copyTime{};
    int round = 0;
    for (auto _ : state) {
        QBuffer data;
        // The length alternates between 40,000 and 41,000 bytes, starting from 69,905, so each
        // replacement differs in length from what it replaces. The buffer is filled before the
        // clock starts.
        data.setData(QByteArray(40000 + (round++ % 2) * 1000, 'n'));
        data.open(QIODevice::ReadOnly);
        auto start = Clock::now();
        // Index 1 is the second sound, which leaves 2,998 sounds behind it in the data file.
        if (!ReplaceSound(*bank, session, prompter, 1, &data, data.size(), {}))
            state.SkipWithError("replacement failed");
        replaceTime += Clock::now() - start;
        start = Clock::now();
        // Runs after the replacement, so it copies the data file at its new size.
        if (!durableCopy(bank->rawPath, copy))
            state.SkipWithError("copy failed");
        copyTime += Clock::now() - start;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    rusage usage{};
    // The peak covers the process from its start, including the writing of the bank, not just the
    // replacements.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["replace_ms"] = ms(replaceTime);
    state.counters["durable_copy_ms"] = ms(copyTime);
    state.counters["ratio"] = ms(replaceTime) / ms(copyTime);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
// Eight rounds give four replacements of each length.
BENCHMARK(ReplaceNearTheStartOf200MegabyteBank)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

} // namespace sondrel
