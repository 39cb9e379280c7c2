#include "cli/cli_commands.h"

#include "backup/bank_backup.h"
#include "bank/user_descriptions.h"
#include "cli/cli_backup_commands.h"
#include "cli/cli_batch_commands.h"
#include "cli/cli_describe_command.h"
#include "cli/cli_edit_command.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_property_commands.h"
#include "cli/cli_sound_numbers.h"
#include "cli/command_help.h"
#include "cli/command_table.h"
#include "cli/invocation.h"
#include "common/messages.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const char Usage[] =
    "Usage: sondrel-cli COMMAND BANK.sdt [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  list BANK.sdt                   one line per sound: the nine cells of its row, "
    "TAB-separated\n"
    "  info BANK.sdt                   the game, the number of sounds, the size and the limit\n"
    "  export BANK.sdt N OUT.wav [--loop] [--random]\n"
    "                                  write sound N (counted from 1) as a WAV file: the whole "
    "sound\n"
    "                                  or its loop section; --random varies a GTA2 sound's pitch\n"
    "  play BANK.sdt N [--loop] [--random]\n"
    "                                  play sound N; with --loop its loop section until Ctrl+C\n"
    "  import BANK.sdt N IN.wav [--yes] [--rate HZ | --no-convert]\n"
    "                                  replace sound N with a sound file: a WAV of its format\n"
    "                                  as it is, other audio (FLAC, Ogg, MP3, AIFF, any WAV)\n"
    "                                  converted once the question is answered Yes; --rate\n"
    "                                  resamples to HZ; --no-convert refuses what is not of\n"
    "                                  the sound's format\n"
    "  backup GAME AUDIO_FOLDER [BACKUP_FOLDER] [--yes]\n"
    "                                  copy the game's banks (GAME: gta, gta2 or gta3) from its\n"
    "                                  audio folder into BACKUP_FOLDER (AUDIO_FOLDER/Backup),\n"
    "                                  make the copies read-only and register the folder\n"
    "  backup GAME --existing FOLDER [--read-only] [--yes]\n"
    "                                  register a folder of backups made before; --read-only\n"
    "                                  makes them read-only\n"
    "  restore BANK.sdt N [N ...] [--backup FOLDER] [--yes]\n"
    "                                  bring back the sounds from the bank's backup, the one in\n"
    "                                  the game's registered backup folder or in FOLDER\n"
    "  restore-all BANK.sdt [--backup FOLDER] [--yes]\n"
    "                                  replace the whole bank by its backup\n"
    "  clear BANK.sdt N [N ...] [--yes]\n"
    "                                  empty the sounds, in the order given\n"
    "  pitch BANK.sdt N [N ...] --rate HZ [--yes]\n"
    "  pitch BANK.sdt N [N ...] --scale PCT [--scale-variation] [--yes]\n"
    "                                  set the sample rates, or scale them (and with\n"
    "                                  --scale-variation a GTA2 sound's variation range)\n"
    "  variation BANK.sdt N [N ...] --range HZ [--yes]\n"
    "  variation BANK.sdt N [N ...] --scale PCT [--yes]\n"
    "                                  set or scale the pitch variation ranges (GTA2)\n"
    "  loop BANK.sdt N [N ...] --start BYTES --end BYTES [--yes]\n"
    "  loop BANK.sdt N [N ...] --start BYTES --end-of-sound [--yes]\n"
    "                                  set the loop points (GTA2, GTA3)\n"
    "  export-all BANK.sdt FOLDER [--yes]\n"
    "                                  write every sound as a WAV file named by its number and\n"
    "                                  description, and sounds.csv listing them; --yes replaces\n"
    "                                  the files already there\n"
    "  describe BANK.sdt N [TEXT]      name sound N in your own description file for the bank;\n"
    "                                  without TEXT it gets its shipped name back\n"
    "  import-all BANK.sdt FOLDER [--yes]\n"
    "                                  put back the sounds and fields of FOLDER's sounds.csv that\n"
    "                                  differ from the bank's, in one rewrite; when any row or\n"
    "                                  file is refused, nothing changes; new descriptions become\n"
    "                                  your own names of the sounds\n"
    "  edit BANK.sdt N [--editor PROGRAM] [--yes]\n"
    "                                  hand sound N to a sound editor (PROGRAM, else the one set\n"
    "                                  in Options) and wait until it exits; a changed sound is\n"
    "                                  taken back after the question\n"
    "  waveform BANK.sdt N OUT.png [--width W] [--height H]\n"
    "                                  draw sound N with its loop region into a PNG picture,\n"
    "                                  1,200 by 240 pixels unless told\n"
    "  info-audio FILE                 what the import reads in a sound file: format, rate,\n"
    "                                  channels, bits, frames and a WAV's chunks\n"
    "\n"
    "Values are read as the editor's dialogs read them: a fraction rounds half to even.\n"
    "\n"
    "Questions are written to standard error and answered No, or Yes with --yes; a question\n"
    "answered No leaves the bank unchanged and exits with 1.\n"
    "\n"
    "  --help                          show this text\n";

void showUsageError(FILE *err, const Command *command, const QString &message) {
    writeText(err, usageLines(command) + message +
                       u"\nRun 'sondrel-cli --help' for every command and option.\n"_s);
}

QString commandNames() {
    QStringList names;
    for (const Command &command : commandTable())
        names.append(command.name);
    return names.join(u", "_s);
}

// Reads the bank the command names, finds its sounds and keeps a changing command off the
// backups; the exit status of a failure, else nothing.
std::optional<int> openBank(CommandRun &run, std::optional<SoundBank> &bank) {
    const QStringList paths = run.invocation.argumentsOf(ValueKind::BankPath);
    if (paths.isEmpty())
        return std::nullopt;
    ResultOf<SoundBank> read =
        readBankWithUserNames(paths.front(), run.programFolder, userDescriptionFolder());
    if (!read)
        return reportFailure(run.err, read.failure());
    bank = std::move(*read);
    run.bank = &*bank;
    for (const QString &number : run.invocation.argumentsOf(ValueKind::SoundNumber)) {
        const ResultOf<int> index = soundIndex(number, *bank);
        if (!index)
            return reportFailure(run.err, index.failure());
        run.sounds.push_back(*index);
    }
    if (run.invocation.command().changesBank && isInBackupFolder(bank->sdtPath, SettingsStore()))
        return reportFailure(run.err, refusal(backupRefusalMessage()));
    return std::nullopt;
}

int runCommand(const Command &command, const QStringList &arguments, const QString &programFolder,
               FILE *out, FILE *err) {
    const ResultOf<Invocation> invocation = Invocation::parse(command, arguments);
    if (!invocation) {
        showUsageError(err, &command, invocation.failure().message);
        return ExitUsage;
    }
    CommandRun run{
        .invocation = *invocation, .programFolder = programFolder, .out = out, .err = err};
    std::optional<SoundBank> bank;
    if (const std::optional<int> failed = openBank(run, bank))
        return *failed;
    return command.run(run);
}

} // namespace

int runCli(const QStringList &arguments, const QString &programFolder, FILE *out, FILE *err) {
    if (arguments.contains(u"--help"_s)) {
        std::fputs(Usage, out);
        return ExitSuccess;
    }
    if (const Command *command = findCommand(arguments.value(0)))
        return runCommand(*command, arguments.mid(1), programFolder, out, err);
    if (const auto status = runBackupCommands(arguments, programFolder, out, err)) {
        if (*status == ExitUsage)
            std::fputs(Usage, err);
        return *status;
    }
    if (const auto status = runEditCommand(arguments, programFolder, err)) {
        if (*status == ExitUsage)
            std::fputs(Usage, err);
        return *status;
    }
    if (const auto status = runDescribeCommand(arguments, programFolder, err)) {
        if (*status == ExitUsage)
            std::fputs(Usage, err);
        return *status;
    }
    if (isPropertyCommand(arguments.value(0))) {
        if (const std::optional<int> status = runPropertyCommand(arguments, programFolder, err))
            return *status;
        std::fputs(Usage, err);
        return ExitUsage;
    }
    if (isBatchCommand(arguments.value(0))) {
        if (const std::optional<int> status = runBatchCommand(arguments, programFolder, out, err))
            return *status;
        std::fputs(Usage, err);
        return ExitUsage;
    }
    showUsageError(err, nullptr,
                   (arguments.isEmpty() ? u"No command given."_s
                                        : u"Unknown command '"_s + arguments[0] + u"'."_s) +
                       u"\nCommands: "_s + commandNames() + u'.');
    return ExitUsage;
}

} // namespace sondrel
