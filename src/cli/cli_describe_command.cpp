/*
 * Names one sound through describeSound, which changes the open bank only after the user's file is
 * stored.
 */
#include "cli/cli_describe_command.h"

#include "bank/user_descriptions.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"

using namespace Qt::StringLiterals;

namespace sondrel {

int runDescribe(CommandRun &run) {
    // Taking the front requires that run.sounds holds at least one sound.
    const Result described = describeSound(
        *run.bank, descriptionFilesOf(*run.bank, run.programFolder, userDescriptionFolder()),
        run.sounds.front(), run.invocation.argument(u"TEXT"_s));
    return described ? ExitSuccess : reportFailure(run.err, described.failure());
}

} // namespace sondrel
