#include "cli/cli_audio_commands.h"

#include "audio/sound_file_info.h"
#include "audio/sound_file_report.h"
#include "common/messages.h"

using namespace Qt::StringLiterals;

namespace sondrel {

int runInfoAudio(const QString &path, FILE *out, FILE *err) {
    const SoundFileInfo info = inspectSoundFile(path);
    if (!info.isAudio()) {
        std::fputs((cannotReadMessage(path) + u": "_s + info.problem + u'\n').toUtf8().constData(),
                   err);
        return 1;
    }
    std::fputs((soundFileReport(info).join(u'\n') + u'\n').toUtf8().constData(), out);
    return 0;
}

} // namespace sondrel
