// Converting ten minutes of 44.1 kHz stereo 24-bit audio (160 MB) to 16-bit mono at 22,050 Hz,
// and the peak memory of the whole run, which stays that of one block whatever the file's length.
#include "audio/sample_converter.h"
#include "audio/sound_file_source.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <sys/resource.h>
#include <vector>

namespace sondrel {

namespace {

// The conversion's target rate is half of this, 22,050 Hz, so changing it changes both the source
// and the result.
constexpr int Rate = 44100;
constexpr int Seconds = 600;

// Writes the tone a second at a time, so the source costs one block of 88,200 floats instead of
// its full 158,760,000 bytes of samples. Returns false if the file cannot be opened or a write
// falls short.
bool writeLongTone(const QString &path) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> block(std::size_t(2) * Rate);
    bool written = true;
    // The phase starts again at 0 every second, yet the tone has no jump, because exactly 440
    // cycles fit in each block.
    for (int second = 0; second < Seconds && written; ++second) {
        for (int i = 0; i < Rate; ++i)
            block[std::size_t(2) * i] = block[std::size_t(2) * i + 1] =
                0.5f * std::sin(2 * float(M_PI) * 440 * float(i) / Rate);
        // The count is in frames, not samples: Rate frames are 2 * Rate floats.
        written = sf_writef_float(file, block.data(), Rate) == Rate;
    }
    // Closing completes the WAV header, so it must come before the file is read, and it also runs
    // after a failed write.
    sf_close(file);
    return written;
}

void ConvertTenMinutesOfStereo24BitToMono16BitAtHalfTheRate(benchmark::State &state) {
    const QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("long.wav"));
    if (!writeLongTone(wav)) {
        state.SkipWithError("cannot write the source");
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        // Source and output are opened afresh in each iteration, since a conversion reads the
        // source to its end.
        auto source = SoundFileSource::open(wav);
        QTemporaryFile out(dir.filePath(QStringLiteral("out-XXXXXX")));
        if (!source || !out.open()) {
            state.SkipWithError("cannot open");
            return;
        }
        const ResultOf<qint64> bytes = convertSamples(**source, {16, 1, Rate / 2}, out);
        if (!bytes)
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(bytes);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Scaled by the iterations and divided by the measured time: 600 seconds of audio converted in
    // 2 seconds shows as 300.
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(Seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(ConvertTenMinutesOfStereo24BitToMono16BitAtHalfTheRate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

} // namespace sondrel
