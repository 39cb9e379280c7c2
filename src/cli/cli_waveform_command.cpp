/*
 * Draws one sound of a bank as a PNG picture: it settles the size, reads the samples and hands
 * them on with their summary and loop region.
 */
#include "cli/cli_waveform_command.h"

#include "audio/sound_loop.h"
#include "audio/waveform_png.h"
#include "bank/sound_bank.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int DefaultWidth = 1200;
constexpr int DefaultHeight = 240;

} // namespace

int runWaveform(CommandRun &run) {
    const Invocation &given = run.invocation;
    // Each side falls back on its own, so --width 800 alone gives 800 by 240.
    const QSize size(given.has(u"--width"_s) ? given.number(u"--width"_s) : DefaultWidth,
                     given.has(u"--height"_s) ? given.number(u"--height"_s) : DefaultHeight);
    const SoundBank &bank = *run.bank;
    // The table's form takes N once, and the number is checked before the body runs, so front()
    // exists.
    const int index = run.sounds.front();
    const ResultOf<SoundSamples> samples = readSoundSamples(bank, index);
    if (!samples)
        return reportFailure(run.err, samples.failure());
    // Written whole or not at all: a failed write leaves what was there.
    if (const Result written =
            writeWaveformPng({*samples, summarise(*samples), loopFramesOf(bank, index), size,
                              given.argument(u"OUT.png"_s)});
        !written)
        return reportFailure(run.err, written.failure());
    return ExitSuccess;
}

} // namespace sondrel
