#include "cli/cli_commands.h"

#include "audio/sound_player.h"
#include "audio/sound_wav.h"
#include "backup/bank_backup.h"
#include "bank/bank_reader.h"
#include "bank/row_texts.h"
#include "bank/status_texts.h"
#include "bank/user_descriptions.h"
#include "cli/cli_audio_commands.h"
#include "cli/cli_backup_commands.h"
#include "cli/cli_batch_commands.h"
#include "cli/cli_describe_command.h"
#include "cli/cli_edit_command.h"
#include "cli/cli_prompter.h"
#include "cli/cli_property_commands.h"
#include "cli/cli_sound_numbers.h"
#include "cli/cli_waveform_command.h"
#include "cli/terminal_progress.h"
#include "common/messages.h"
#include "common/temp_folder.h"
#include "edit/clear_sounds.h"
#include "edit/wav_import.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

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
    "                                  draw sound N (1,200 by 240 pixels unless told) with its\n"
    "                                  loop region into a PNG picture\n"
    "  info-audio FILE                 what the import reads in a sound file: format, rate,\n"
    "                                  channels, bits, frames and a WAV's chunks\n"
    "\n"
    "Values are read as the editor's dialogs read them: a fraction rounds half to even.\n"
    "\n"
    "Questions are written to standard error and answered No, or Yes with --yes; a question\n"
    "answered No leaves the bank unchanged and exits with 1.\n"
    "\n"
    "  --help                          show this text\n";

std::atomic<bool> interrupted{false};

void onInterrupt(int) {
    interrupted = true;
}

// Writes the text's bytes whole: a NUL in a description must not cut its row short.
void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// A listing that could not be written (a full disk, a closed pipe) is a failure.
int outputWritten(FILE *out, FILE *err) {
    if (std::fflush(out) == 0 && !std::ferror(out))
        return 0;
    print(err, fileErrorMessage() + u'\n');
    return ExitFailure;
}

struct Invocation {
    QString command;
    QStringList positional;
    bool loop = false;
    bool random = false;
    bool yes = false;
    ImportRequest import;
};

// The command, its plain arguments and its switches; nothing when the usage is wrong.
std::optional<Invocation> parse(const QStringList &arguments) {
    Invocation invocation;
    bool converting = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        bool rateOk = false;
        if (argument == u"--rate" && i + 1 < arguments.size()) {
            invocation.import.rate = arguments[++i].toInt(&rateOk);
            if (!rateOk || *invocation.import.rate <= 0)
                return std::nullopt;
            converting = true;
        } else if (argument == u"--no-convert") {
            invocation.import.allowConversion = false;
            converting = true;
        } else if (argument == u"--loop")
            invocation.loop = true;
        else if (argument == u"--random")
            invocation.random = true;
        else if (argument == u"--yes")
            invocation.yes = true;
        else if (argument.startsWith(u"--"))
            return std::nullopt;
        else
            invocation.positional.append(argument);
    }
    invocation.command = invocation.positional.value(0);
    const qsizetype count = invocation.positional.size();
    const bool listing = invocation.command == u"list" || invocation.command == u"info";
    const bool playSwitches = invocation.loop || invocation.random;
    const bool changing = invocation.command == u"import" || invocation.command == u"clear";
    if ((playSwitches && (listing || changing)) || (invocation.yes && !changing) ||
        (converting && invocation.command != u"import") ||
        (invocation.import.rate && !invocation.import.allowConversion))
        return std::nullopt;
    if ((listing && count == 2) || (invocation.command == u"export" && count == 4) ||
        (invocation.command == u"play" && count == 3) ||
        (invocation.command == u"import" && count == 4) ||
        (invocation.command == u"clear" && count >= 3) ||
        (invocation.command == u"info-audio" && count == 2))
        return invocation;
    return std::nullopt;
}

int list(const SoundBank &bank, FILE *out, FILE *err) {
    const NumberFormat format;
    for (int i = 0; i < bank.count(); ++i)
        print(out, RowTexts(bank, i, format).join(u'\t') + u'\n');
    return outputWritten(out, err);
}

int info(const SoundBank &bank, FILE *out, FILE *err) {
    const NumberFormat format;
    const qint64 rawSize = QFileInfo(bank.rawPath).size();
    print(out, u"game: "_s + QString::number(int(bank.kind)) + u"\nsounds: "_s +
                   QString::number(bank.count()) + u"\nsize: "_s + totalSizeText(rawSize, format) +
                   u"\nlimit: "_s + limitStatusText(bank.kind, bank.sdtTitle, rawSize, format) +
                   u'\n');
    return outputWritten(out, err);
}

// What the changing and writing commands work on besides the bank.
struct Pieces {
    PreviewOverrides previewOverrides;
    ChangeSession changes;
    std::mt19937 random{std::random_device{}()};
};

int exitStatus(const Result &result) {
    return result ? 0 : ExitFailure;
}

int exitStatus(const ResultOf<ChangeOutcome> &result) {
    return exitStatus(result.result());
}

int runExport(const SoundBank &bank, int index, const Invocation &invocation, FILE *err) {
    CliPrompter prompter(err, false);
    Pieces pieces;
    return exitStatus(WriteSoundWav(bank, pieces.previewOverrides, pieces.random, prompter,
                                    invocation.positional[3], index, bank.sdtPath, invocation.loop,
                                    invocation.random));
}

int runPlay(const SoundBank &bank, int index, const Invocation &invocation, FILE *err) {
    const ResultOf<QString> folder = privateTempFolder();
    if (!folder) {
        print(err, folder.failure().message + u'\n');
        return ExitFailure;
    }
    QTemporaryFile wav(*folder + u"play-XXXXXX.wav"_s);
    if (!wav.open()) {
        print(err, u"Cannot create a temporary file in "_s + *folder + u'\n');
        return ExitFailure;
    }
    CliPrompter prompter(err, false);
    Pieces pieces;
    if (!WriteSoundWav(bank, pieces.previewOverrides, pieces.random, prompter, wav.fileName(),
                       index, bank.sdtPath, invocation.loop, invocation.random))
        return ExitFailure;
    SoundPlayer player;
    if (!invocation.loop) {
        player.playAndWait(wav.fileName());
        return 0;
    }
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    player.loop(wav.fileName());
    while (!interrupted && player.isPlaying())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.stop();
    return 0;
}

// Import and clear: they keep the backups as they are, and warn when there are none.
int runChange(SoundBank &bank, const std::vector<int> &indexes, const Invocation &invocation,
              FILE *err) {
    const SettingsStore settings;
    if (isInBackupFolder(bank.sdtPath, settings)) {
        print(err, backupRefusalMessage() + u'\n');
        return ExitFailure;
    }
    Pieces pieces;
    pieces.changes.BankBackupBase = FindBankBackup(bank, settings);
    CliPrompter prompter(err, invocation.yes);
    TerminalProgress progress(err);
    pieces.changes.progress = &progress;
    if (invocation.command == u"import")
        return exitStatus(confirmAndImport(bank, pieces.changes, prompter, invocation.positional[3],
                                           indexes.front(), invocation.import));
    return exitStatus(clearSounds(bank, pieces.changes, prompter, indexes));
}

} // namespace

int runCli(const QStringList &arguments, const QString &programFolder, FILE *out, FILE *err) {
    if (arguments.contains(u"--help"_s)) {
        std::fputs(Usage, out);
        return 0;
    }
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
    if (const auto status = runWaveformCommand(arguments, programFolder, err)) {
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
    const std::optional<Invocation> invocation = parse(arguments);
    if (!invocation) {
        std::fputs(Usage, err);
        return ExitUsage;
    }
    if (invocation->command == u"info-audio")
        return runInfoAudio(invocation->positional[1], out, err);
    ResultOf<SoundBank> read =
        readBankWithUserNames(invocation->positional[1], programFolder, userDescriptionFolder());
    if (!read) {
        print(err, read.failure().message + u'\n');
        return ExitFailure;
    }
    SoundBank &bank = *read;
    if (invocation->command == u"list")
        return list(bank, out, err);
    if (invocation->command == u"info")
        return info(bank, out, err);

    std::vector<int> indexes;
    const qsizetype numbers = invocation->command == u"clear" ? invocation->positional.size() : 3;
    for (qsizetype i = 2; i < numbers; ++i) {
        const std::optional<int> index = soundIndex(invocation->positional[i], bank, err);
        if (!index)
            return ExitFailure;
        indexes.push_back(*index);
    }
    if (invocation->command == u"export")
        return runExport(bank, indexes.front(), *invocation, err);
    if (invocation->command == u"play")
        return runPlay(bank, indexes.front(), *invocation, err);
    return runChange(bank, indexes, *invocation, err);
}

} // namespace sondrel
