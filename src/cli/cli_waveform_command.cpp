#include "cli/cli_waveform_command.h"

#include "audio/sound_loop.h"
#include "audio/waveform_picture.h"
#include "cli/cli_output.h"
#include "cli/command.h"
#include "cli/invocation.h"
#include "common/messages.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int DefaultWidth = 1200;
constexpr int DefaultHeight = 240;
// Large enough for any screen or page, small enough that a typo cannot ask for gigabytes.
constexpr int LargestSide = 16384;

} // namespace

int runWaveform(CommandRun &run) {
    const Invocation &invocation = run.invocation;
    const QSize size(invocation.has(u"--width"_s) ? invocation.number(u"--width"_s) : DefaultWidth,
                     invocation.has(u"--height"_s) ? invocation.number(u"--height"_s)
                                                   : DefaultHeight);
    if (size.width() > LargestSide || size.height() > LargestSide) {
        std::fputs(qPrintable(u"A picture's side is at most %1 pixels.\n"_s.arg(LargestSide)),
                   run.err);
        return ExitUsage;
    }
    const int index = run.sounds.front();
    const ResultOf<SoundSamples> samples = readSoundSamples(*run.bank, index);
    if (!samples)
        return exitStatus(run.err, samples.result());
    const QImage picture = drawWaveform(*samples, summarise(*samples),
                                        loopFramesOf(*run.bank, index), size, plainWaveColours());
    // Written whole or not at all: a failed write leaves what was there.
    QSaveFile out(invocation.argument(u"OUT.png"_s));
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit())
        return exitStatus(run.err, Result::fail(FailureKind::Failed, fileErrorMessage()));
    return 0;
}

} // namespace sondrel
