/*
 * Confirms a restore before doing it, and looks the backup up again after the wizard has run.
 * Restoring chosen sounds goes through the work runner's change(), which alters the session's
 * bank; restoring everything works from a copy of the bank and relies on reopen to read the
 * result. A refused confirmation ends the command before playback or the bank is touched.
 */
#include "ui/backup_commands.h"

#include "audio/playback.h"
#include "backup/bank_backup.h"
#include "common/messages.h"
#include "edit/restore_sounds.h"
#include "settings/settings_store.h"
#include "ui/app_state.h"
#include "ui/backup_wizard.h"
#include "ui/bank_work_runner.h"
#include "ui/sound_list_view.h"
#include "ui/window_prompter.h"

namespace sondrel {

BackupCommands::BackupCommands(Parts parts,
                               std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged,
                               std::function<void()> reopen)
    : parts(parts), soundsChanged(std::move(soundsChanged)), reopen(std::move(reopen)) {}

void BackupCommands::runWizard(WizardGame game) {
    runBackupWizard(game, parts.prompter, parts.window);
    // With no bank open the backup is looked for at the next open.
    BankSession &session = parts.state.session;
    if (session.bank.isOpen())
        session.changes.BankBackupBase = FindBankBackup(session.bank, SettingsStore());
}

void BackupCommands::restoreSelected() {
    const std::vector<int> sounds = parts.list.selectedSounds();
    BankSession &session = parts.state.session;
    if (const Result confirmed =
            confirmRestore(session.bank, session.changes.BankBackupBase, sounds, parts.prompter);
        !confirmed) {
        parts.prompter.showFailure(confirmed);
        return;
    }
    parts.playback.stopSound();
    // change() has already shown the notes and the failure. soundsChanged is called after a
    // failure too, so it must accept a failed outcome.
    soundsChanged(parts.work.change([&](SoundBank &bank, ChangeSession &change, Prompter &asker) {
        return restoreSounds(bank, change, asker, sounds);
    }));
}

void BackupCommands::restoreAllSounds() {
    const QString backupBase = parts.state.session.changes.BankBackupBase;
    if (const Result confirmed = confirmRestoreAll(backupBase, parts.prompter); !confirmed) {
        parts.prompter.showFailure(confirmed);
        return;
    }
    FileOps ops;
    const SoundBank bank = parts.state.session.bank;
    // Starts as a failure, so work that never set it is not taken for a finished restore.
    Result restored = Result::fail(FailureKind::Failed, fileErrorMessage());
    if (!parts.work.isLongRewrite())
        restored = restoreAll(bank, backupBase, parts.prompter, ops);
    else {
        // runLongWork asserts that the session is busy: the caller must already hold the bank.
        const bool cancelRequested =
            parts.work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
                restored = restoreAll(bank, backupBase, workPrompter, ops, &progress);
            });
        parts.work.noteCancel(cancelRequested, restored);
    }
    parts.prompter.showFailure(restored);
    // The session still has the records from before the restore; only reopening brings them in
    // line with the files.
    if (restored)
        reopen();
}

} // namespace sondrel
