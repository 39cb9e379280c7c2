// The waveform: summarising a long sound against reading it, a redraw from the summary, the first
// picture after a selection on a bank of Vice City's size, and the memory the panel takes.
// Run PanelPeakMemory on its own (--benchmark_filter=PanelPeakMemory) for its peak figure.
#include "audio/sound_samples.h"
#include "audio/wave_summary.h"
#include "audio/waveform_picture.h"
#include "bank/bank_reader.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"
#include "ui/waveform_view.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

namespace sondrel {

namespace {

constexpr int TenMinutes = 22050 * 600;

// A GTA3 bank (16-bit mono) holding one ten-minute sound.
QString writeTenMinuteBank(const BankFolder &dir) {
    return dir.writeBank(QStringLiteral("sfx.sdt"), {{0, TenMinutes * 2, 22050}});
}

// 9,941 sounds of about 34 KB, 340 MB in all, the last of them ten minutes long.
QString writeViceCityBank(const BankFolder &dir) {
    std::vector<TestRecord> records;
    int32_t offset = 0;
    for (int i = 0; i < 9940; ++i) {
        const int32_t length = 2 * (8000 + (i * 7919) % 18000);
        records.push_back({offset, length, 22050, 0, 0, -1});
        offset += length;
    }
    records.push_back({offset, TenMinutes * 2, 22050, 0, 0, -1});
    return dir.writeBank(QStringLiteral("sfx.sdt"), records);
}

// Written once for the benchmarks that use it.
const SoundBank &viceCityBank() {
    static const BankFolder dir;
    static const ResultOf<SoundBank> bank = readBank(writeViceCityBank(dir), dir.folder());
    return *bank;
}

void ReadTenMinuteSound(benchmark::State &state) {
    const BankFolder dir;
    const ResultOf<SoundBank> bank = readBank(writeTenMinuteBank(dir), dir.folder());
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(readSoundSamples(*bank, 0));
    state.SetBytesProcessed(state.iterations() * TenMinutes * 2);
}
BENCHMARK(ReadTenMinuteSound)->Unit(benchmark::kMillisecond);

void SummariseTenMinuteSound(benchmark::State &state) {
    const BankFolder dir;
    const ResultOf<SoundBank> bank = readBank(writeTenMinuteBank(dir), dir.folder());
    const ResultOf<SoundSamples> samples = readSoundSamples(*bank, 0);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(summarise(*samples));
    state.SetBytesProcessed(state.iterations() * TenMinutes * 2);
}
BENCHMARK(SummariseTenMinuteSound)->Unit(benchmark::kMillisecond);

// 1,920 columns of the whole ten-minute sound from its summary, without and with their painting.
void ColumnsFromSummary(benchmark::State &state) {
    const BankFolder dir;
    const ResultOf<SoundBank> bank = readBank(writeTenMinuteBank(dir), dir.folder());
    const ResultOf<SoundSamples> samples = readSoundSamples(*bank, 0);
    const std::vector<PeakRange> summary = summarise(*samples);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(
            waveColumns(*samples, summary, 0, double(TenMinutes) / 1920, 1920));
    state.SetItemsProcessed(state.iterations() * 1920);
}
BENCHMARK(ColumnsFromSummary)->Unit(benchmark::kMicrosecond);

void RedrawFromSummary(benchmark::State &state) {
    const BankFolder dir;
    const ResultOf<SoundBank> bank = readBank(writeTenMinuteBank(dir), dir.folder());
    const ResultOf<SoundSamples> samples = readSoundSamples(*bank, 0);
    const std::vector<PeakRange> summary = summarise(*samples);
    QImage picture(1920, 240, QImage::Format_RGB32);
    for ([[maybe_unused]] auto _ : state) {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        paintWaveColumns(painter, picture.rect(),
                         waveColumns(*samples, summary, 0, double(TenMinutes) / 1920, 1920),
                         Qt::black);
    }
    state.SetItemsProcessed(state.iterations() * 1920);
}
BENCHMARK(RedrawFromSummary)->Unit(benchmark::kMicrosecond);

// From a selection to the panel's first picture of the sound: read, summary and paint.
void FirstPictureAfterSelection(benchmark::State &state) {
    const SoundBank &bank = viceCityBank();
    WaveformView view;
    view.resize(1600, 300);
    view.show();
    int index = 0;
    for ([[maybe_unused]] auto _ : state) {
        QSignalSpy shown(&view, &WaveformView::soundShown);
        view.showSound(bank, index);
        if (!shown.wait(10000)) {
            state.SkipWithError("no picture");
            return;
        }
        view.repaint();
        index = (index + 997) % 9940;
    }
}
BENCHMARK(FirstPictureAfterSelection)->Unit(benchmark::kMillisecond)->Iterations(200);

// The process's peak resident memory after the panel has shown the bank's longest sound.
void PanelPeakMemory(benchmark::State &state) {
    const SoundBank &bank = viceCityBank();
    WaveformView view;
    view.resize(1600, 300);
    view.show();
    for ([[maybe_unused]] auto _ : state) {
        for (const int index : {0, 5000, 9940}) {
            QSignalSpy shown(&view, &WaveformView::soundShown);
            view.showSound(bank, index);
            shown.wait(10000);
            view.repaint();
        }
    }
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            state.counters["peak_MB"] = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
}
BENCHMARK(PanelPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace sondrel
