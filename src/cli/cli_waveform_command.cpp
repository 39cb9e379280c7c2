#include "cli/cli_waveform_command.h"

#include "audio/sound_loop.h"
#include "audio/waveform_picture.h"
#include "bank/user_descriptions.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sound_numbers.h"
#include "common/messages.h"
#include "store/bank_open.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int DefaultWidth = 1200;
constexpr int DefaultHeight = 240;
// Large enough for any screen or page, small enough that a typo cannot ask for gigabytes.
constexpr int LargestSide = 16384;

int failed(FILE *err, const QString &message) {
    std::fputs(qPrintable(message + u'\n'), err);
    return 1;
}

} // namespace

std::optional<int> runWaveformCommand(const QStringList &arguments, const QString &programFolder,
                                      FILE *err) {
    if (arguments.value(0) != u"waveform")
        return std::nullopt;
    QStringList positional;
    QSize size(DefaultWidth, DefaultHeight);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--width" || argument == u"--height") {
            bool ok = false;
            const int value = arguments.value(++i).toInt(&ok);
            if (!ok || value < 1 || value > LargestSide)
                return 2;
            (argument == u"--width" ? size.rwidth() : size.rheight()) = value;
        } else if (argument.startsWith(u"--")) {
            return 2;
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 3)
        return 2;

    ResultOf<SoundBank> read =
        readBankWithUserNames(positional[0], programFolder, userDescriptionFolder());
    if (!read)
        return failed(err, read.failure().message);
    const ResultOf<int> index = soundIndex(positional[1], *read);
    if (!index)
        return reportFailure(err, index.failure());
    const ResultOf<SoundSamples> samples = readSoundSamples(*read, *index);
    if (!samples)
        return failed(err, samples.failure().message);
    const QImage picture = drawWaveform(*samples, summarise(*samples), loopFramesOf(*read, *index),
                                        size, plainWaveColours());
    // Written whole or not at all: a failed write leaves what was there.
    QSaveFile out(positional[2]);
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit())
        return failed(err, fileErrorMessage());
    return 0;
}

} // namespace sondrel
