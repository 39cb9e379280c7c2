/*
 * Inspects one sound file, with no use of a bank, and writes its report to out; a file that is not
 * audio is reported on err as Invalid, with the problem the inspection found.
 */
#include "cli/cli_audio_commands.h"

#include "audio/sound_file_info.h"
#include "audio/sound_file_report.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "common/messages.h"

using namespace Qt::StringLiterals;

namespace sondrel {

int runInfoAudio(CommandRun &run) {
    const QString path = run.invocation.argument(u"FILE"_s);
    const SoundFileInfo info = inspectSoundFile(path);
    if (!info.isAudio())
        return reportFailure(
            run.err, {FailureKind::Invalid, cannotReadMessage(path) + u": "_s + info.problem});
    writeText(run.out, soundFileReport(info).join(u'\n') + u'\n');
    return ExitSuccess;
}

} // namespace sondrel
