/*
 * Exports, plays, imports and clears sounds. Export and play share writeWav, so both produce the
 * same audio for the same options; play writes it to a temporary file first and hands that to the
 * player. Import and clear share a session that carries the backup base and a progress display,
 * and leave the questions and the change itself to the edit functions.
 */
#include "cli/cli_sound_commands.h"

#include "audio/smpl_chunk.h"
#include "audio/sound_player.h"
#include "audio/sound_wav.h"
#include "backup/bank_backup.h"
#include "bank/sound_bank.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "cli/terminal_progress.h"
#include "common/temp_folder.h"
#include "edit/clear_sounds.h"
#include "edit/wav_import.h"
#include "settings/settings_store.h"

#include <QTemporaryFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Set by the signal handler and polled by runPlay. It is never cleared, so one interrupt ends
// looping for the rest of the process.
std::atomic<bool> interrupted{false};

void onInterrupt(int) {
    interrupted = true;
}

// Writes the sound as export and play hear it: --loop for its loop section, --random for a
// GTA2 sound's varied pitch.
Result writeWav(CommandRun &run, const QString &path) {
    PreviewOverrides previewOverrides;
    // Seeded anew on each call, so --random can give another pitch on the next run.
    std::mt19937 random{std::random_device{}()};
    return WriteSoundWav(*run.bank, previewOverrides, random, path, run.sounds.front(),
                         run.bank->sdtPath, run.invocation.has(u"--loop"_s),
                         run.invocation.has(u"--random"_s));
}

// Import and clear keep the backups as they are, and warn when there are none.
ChangeSession changeSession(const SoundBank &bank) {
    ChangeSession changes;
    changes.BankBackupBase = FindBankBackup(bank, SettingsStore());
    return changes;
}

} // namespace

int runExport(CommandRun &run) {
    const QString path = run.invocation.argument(u"OUT.wav"_s);
    Result written = writeWav(run, path);
    // The chunk goes into the file just written, so it must come second and is skipped when the
    // first write failed. The command's form offers --loop and --smpl as alternatives.
    if (written && run.invocation.has(u"--smpl"_s))
        written = writeLoopChunk(*run.bank, run.sounds.front(), path);
    return exitStatus(run.err, written);
}

int runPlay(CommandRun &run) {
    const ResultOf<QString> folder = privateTempFolder();
    if (!folder)
        return reportFailure(run.err, folder.failure());
    // QTemporaryFile deletes the file in its destructor, so wav must stay in scope until playback
    // has ended.
    QTemporaryFile wav(*folder + u"play-XXXXXX.wav"_s);
    // The real name exists only after open(), which replaces the XXXXXX; fileName() is used from
    // here on.
    if (!wav.open())
        return reportFailure(
            run.err, {FailureKind::Failed, u"Cannot create a temporary file in "_s + *folder});
    if (const Result written = writeWav(run, wav.fileName()); !written)
        return reportFailure(run.err, written.failure());
    SoundPlayer player;
    if (!run.invocation.has(u"--loop"_s)) {
        player.playAndWait(wav.fileName());
        return ExitSuccess;
    }
    // The handlers are in place before the loop starts, so an early Ctrl+C still reaches stop()
    // and the removal of the temporary file.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    player.loop(wav.fileName());
    // Checks every 20 ms, and also ends when the player stops by itself.
    while (!interrupted && player.isPlaying())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.stop();
    return ExitSuccess;
}

int runImport(CommandRun &run) {
    ImportRequest request;
    if (run.invocation.has(u"--rate"_s))
        request.rate = run.invocation.number(u"--rate"_s);
    request.allowConversion = !run.invocation.has(u"--no-convert"_s);
    ChangeSession changes = changeSession(*run.bank);
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    TerminalProgress progress(run.err);
    // The session keeps a plain pointer, so progress must outlive the import call.
    changes.progress = &progress;
    return exitStatus(run.err, confirmAndImport(*run.bank, changes, prompter,
                                                run.invocation.argument(u"IN.wav"_s),
                                                run.sounds.front(), request));
}

int runClear(CommandRun &run) {
    ChangeSession changes = changeSession(*run.bank);
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    TerminalProgress progress(run.err);
    changes.progress = &progress;
    return exitStatus(run.err, clearSounds(*run.bank, changes, prompter, run.sounds));
}

} // namespace sondrel
