#include "cli/cli_bank_commands.h"

#include "bank/row_texts.h"
#include "bank/sound_bank.h"
#include "bank/status_texts.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "common/messages.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A listing that could not be written (a full disk, a closed pipe) is a failure.
int outputWritten(FILE *out, FILE *err) {
    if (std::fflush(out) == 0 && !std::ferror(out))
        return ExitSuccess;
    return reportFailure(err, {FailureKind::Failed, fileErrorMessage()});
}

} // namespace

int runList(CommandRun &run) {
    const NumberFormat format;
    const SoundBank &bank = *run.bank;
    for (int i = 0; i < bank.count(); ++i)
        writeText(run.out, RowTexts(bank, i, format).join(u'\t') + u'\n');
    return outputWritten(run.out, run.err);
}

int runInfo(CommandRun &run) {
    const NumberFormat format;
    const SoundBank &bank = *run.bank;
    const qint64 rawSize = QFileInfo(bank.rawPath).size();
    writeText(run.out, u"game: "_s + QString::number(int(bank.kind)) + u"\nsounds: "_s +
                           QString::number(bank.count()) + u"\nsize: "_s +
                           totalSizeText(rawSize, format) + u"\nlimit: "_s +
                           limitStatusText(bank.kind, bank.sdtTitle, rawSize, format) + u'\n');
    return outputWritten(run.out, run.err);
}

} // namespace sondrel
