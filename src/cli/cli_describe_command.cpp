#include "cli/cli_describe_command.h"

#include "bank/user_descriptions.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sound_numbers.h"
#include "store/bank_open.h"

using namespace Qt::StringLiterals;

namespace sondrel {

std::optional<int> runDescribeCommand(const QStringList &arguments, const QString &programFolder,
                                      FILE *err) {
    if (arguments.value(0) != u"describe")
        return std::nullopt;
    if (arguments.size() < 3 || arguments.size() > 4 || arguments.value(3).startsWith(u"--"))
        return 2;
    const QString folder = userDescriptionFolder();
    ResultOf<SoundBank> read = readBankWithUserNames(arguments[1], programFolder, folder);
    if (!read) {
        std::fputs(qPrintable(read.failure().message + u'\n'), err);
        return 1;
    }
    const ResultOf<int> index = soundIndex(arguments[2], *read);
    if (!index)
        return reportFailure(err, index.failure());
    const Result described = describeSound(*read, descriptionFilesOf(*read, programFolder, folder),
                                           *index, arguments.value(3));
    if (!described) {
        std::fputs(qPrintable(described.failure().message + u'\n'), err);
        return 1;
    }
    return 0;
}

} // namespace sondrel
