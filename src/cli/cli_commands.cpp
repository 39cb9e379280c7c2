/*
 * Turns the program's arguments into one command's run and its exit status. runCli handles --help
 * and unknown names, then runCommand parses the arguments, opens the bank or San Andreas folder
 * they name, and calls the handler. The opened objects live in runCommand's locals while
 * CommandRun holds plain pointers to them, so they last exactly as long as the handler runs. Wrong
 * usage ends with ExitUsage, while a failure to open something goes through reportFailure.
 */
#include "cli/cli_commands.h"

#include "backup/bank_backup.h"
#include "bank/user_descriptions.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sound_numbers.h"
#include "cli/command_help.h"
#include "cli/command_table.h"
#include "cli/invocation.h"
#include "common/messages.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"
#include "store/sa_open.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A null command stands for the program as a whole; programUsageText passes it so.
QString usageErrorText(const Command *command, const QString &message) {
    return usageLines(command) + message +
           u"\nRun 'sondrel-cli --help' for every command and option.\n"_s;
}

void showUsageError(FILE *err, const Command *command, const QString &message) {
    writeText(err, usageErrorText(command, message));
}

QString commandNames() {
    QStringList names;
    for (const Command &command : commandTable())
        names.append(command.name);
    return names.join(u", "_s);
}

// A usage error of the program as a whole, naming every command.
QString programUsageText(const QString &problem) {
    return usageErrorText(nullptr, problem + u"\nCommands: "_s + commandNames() + u'.');
}

// Reads the bank the command names, finds its sounds and keeps a changing command off the
// backups; the exit status of a failure, else nothing.
std::optional<int> openBank(CommandRun &run, std::optional<SoundBank> &bank) {
    // A command without a bank argument is no failure: run.bank stays as it was and the handler
    // must not need it.
    const QStringList paths = run.invocation.argumentsOf(ValueKind::BankPath);
    if (paths.isEmpty())
        return std::nullopt;
    ResultOf<SoundBank> read = readBankWithUserNames(
        paths.front(), run.programFolder, userDescriptionFolder(),
        run.invocation.command().namesUndecodedFields ? UndecodedFields::Keep
                                                      : UndecodedFields::Refuse);
    if (!read)
        return reportFailure(run.err, read.failure());
    // The caller owns the bank through its optional. run.bank points into that optional, so it
    // must be neither reassigned nor destroyed before the handler returns.
    bank = std::move(*read);
    run.bank = &*bank;
    // Sound numbers can be resolved only now, since soundIndex checks them against the bank just
    // read. The first bad number ends the run before the handler has started. The order given is
    // kept: if numbers resolve to indexes 4, 1 and 4, run.sounds holds 4, 1.
    for (const QString &number : run.invocation.argumentsOf(ValueKind::SoundNumber)) {
        const ResultOf<int> index = soundIndex(number, *bank);
        if (!index)
            return reportFailure(run.err, index.failure());
        // A sound named twice is one sound: its question counts it once.
        if (std::find(run.sounds.begin(), run.sounds.end(), *index) == run.sounds.end())
            run.sounds.push_back(*index);
    }
    // This stands before the handler is called, so a refused command has changed nothing. Commands
    // that only read may still open a bank inside the backup folder.
    if (run.invocation.command().changesBank && isInBackupFolder(bank->sdtPath, SettingsStore()))
        return reportFailure(run.err, refusal(backupRefusalMessage()));
    return std::nullopt;
}

// Follows openBank's contract: a value is the exit status to stop with, nothing means go on, also
// when no folder was named.
std::optional<int> readFolderArgument(CommandRun &run, std::optional<SaFolder> &folder) {
    const QStringList paths = run.invocation.argumentsOf(ValueKind::SaFolder);
    if (paths.isEmpty())
        return std::nullopt;
    ResultOf<SaFolder> read = openSaFolder(paths.front());
    if (!read)
        return reportFailure(run.err, read.failure());
    folder = std::move(*read);
    run.saFolder = &*folder;
    return std::nullopt;
}

int runCommand(const Command &command, const QStringList &arguments, const QString &programFolder,
               FILE *out, FILE *err) {
    const ResultOf<Invocation> invocation = Invocation::parse(command, arguments);
    if (!invocation) {
        showUsageError(err, &command, invocation.failure().message);
        return ExitUsage;
    }
    // run takes its invocation from the parsed result, which stays alive in this function until
    // the handler is done.
    CommandRun run{
        .invocation = *invocation, .programFolder = programFolder, .out = out, .err = err};
    std::optional<SoundBank> bank;
    if (const std::optional<int> failed = openBank(run, bank))
        return *failed;
    std::optional<SaFolder> saFolder;
    if (const std::optional<int> failed = readFolderArgument(run, saFolder))
        return *failed;
    // The form of the command that the arguments matched may bring its own handler, which then
    // wins over the command's general one.
    return (invocation->form().run ? invocation->form().run : command.run)(run);
}

} // namespace

int runCli(const QStringList &arguments, const QString &programFolder, FILE *out, FILE *err) {
    // --help wins wherever it stands, even after an unknown command or among wrong arguments,
    // because it is looked for before anything is parsed.
    if (arguments.contains(u"--help"_s)) {
        writeText(out, helpText(commandTable()));
        return ExitSuccess;
    }
    // value(0) gives an empty string for an empty list where arguments[0] would be out of range;
    // the indexing below is reached only when the list is not empty.
    if (const Command *command = findCommand(arguments.value(0)))
        return runCommand(*command, arguments.mid(1), programFolder, out, err);
    writeText(err, arguments.isEmpty()
                       ? missingCommandText()
                       : programUsageText(u"Unknown command '"_s + arguments[0] + u"'."_s));
    return ExitUsage;
}

QString missingCommandText() {
    return programUsageText(u"No command given."_s);
}

} // namespace sondrel
