// The time from handing a sound to the player to its first frame reaching the audio device,
// with SDL's dummy driver, against the length of one device buffer.
#include "audio/sound_player.h"
#include "audio/wav_format.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

namespace sondrel {

namespace {

void PlayToFirstFrame(benchmark::State &state) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    {
        QFile file(wav);
        file.open(QIODevice::WriteOnly);
        file.write(wavHeader(22050, 1, 16, 2000).value() + QByteArray(2000, 1));
    }
    SoundPlayer player;
    player.playAndWait(wav); // the device is open and running from here on

    // Plays start at random moments of the device's cycle, as a user's clicks do.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> pause(0, 23);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        const uint64_t before = player.framesPlayed();
        const auto start = Clock::now();
        player.play(wav);
        while (player.framesPlayed() == before)
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        player.stop();
    }
    state.counters["buffer_ms"] = 1024.0 / 44.1;
}
BENCHMARK(PlayToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

} // namespace sondrel
