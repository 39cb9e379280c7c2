// The main window's backup commands: the wizards, Restore and Restore All.
#include "ui/main_window.h"

#include "common/messages.h"

#include "backup/bank_backup.h"
#include "edit/restore_sounds.h"
#include "settings/first_start.h"
#include "ui/backup_wizard.h"
#include "ui/sound_list_view.h"

#include <QAction>

namespace sondrel {

// Ties the three backup wizards, Restore and Restore All to their menu actions and carries them
// out. Both restores ask for confirmation first and stop there when it is refused. Restore then
// goes through the shared change path and refreshes rows by way of soundsChanged, while Restore
// All works on copies and has the bank opened again. The wizard path, also used by the first-start
// check, ends by renewing the session's backup location if a bank is open.
void MainWindow::connectBackupCommands() {
    const std::pair<QAction *, GameKind> wizards[] = {{actions.mnuFileBackup, GameKind::Gta},
                                                      {actions.mnuFileBackup2, GameKind::Gta2},
                                                      {actions.mnuFileBackup3, GameKind::Gta3}};
    // The init capture gives each lambda its own copy of the game, since the array is gone by the
    // time an action fires.
    for (const auto &[action, game] : wizards)
        connectBankCommand(action, [this, game = game] { runBackupWizardCommand(game); });
    connectBankCommand(actions.mnuSoundRestore, [this] { restoreSelected(); });
    connectBankCommand(actions.mnuSoundRestoreAll, [this] { restoreAllSounds(); });
}

void MainWindow::restoreSelected() {
    // Taken once, so the confirmation and the restore act on the same sounds even if the selection
    // moves in between.
    const std::vector<int> sounds = list->selectedSounds();
    if (const Result confirmed = confirmRestore(
            appState.session.bank, appState.session.changes.BankBackupBase, sounds, prompter);
        !confirmed) {
        prompter.showFailure(confirmed);
        return;
    }
    // Comes after the confirmation, so a refused restore does not interrupt the sound that is
    // playing.
    playback.stopSound();
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return restoreSounds(bank, session, asker, sounds);
    }));
}

void MainWindow::restoreAllSounds() {
    if (const Result confirmed =
            confirmRestoreAll(appState.session.changes.BankBackupBase, prompter);
        !confirmed) {
        prompter.showFailure(confirmed);
        return;
    }
    FileOps ops;
    const SoundBank bank = appState.session.bank;
    const QString backupBase = appState.session.changes.BankBackupBase;
    // Starts as a failure: unless one of the branches below stores a success, the bank is not
    // reopened.
    Result restored = Result::fail(FailureKind::Failed, fileErrorMessage());
    if (!work.isLongRewrite())
        restored = restoreAll(bank, backupBase, prompter, ops);
    else {
        // The long branch must ask through workPrompter, not the window's own prompter, and only
        // this branch reports progress.
        const bool cancelRequested =
            work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
                restored = restoreAll(bank, backupBase, workPrompter, ops, &progress);
            });
        work.noteCancel(cancelRequested, restored);
    }
    prompter.showFailure(restored);
    // The restore was given a const copy of the bank, so the session takes up the restored data
    // only through this reopening.
    if (restored)
        openBank(true);
}

void MainWindow::runFirstStartCheck() {
    const auto hold = appState.session.tryHold();
    if (!hold)
        return;
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no arguments.
    sondrel::runFirstStartCheck(SettingsStore(),
                                [this](GameKind game) { runBackupWizardCommand(game); });
}

void MainWindow::runBackupWizardCommand(GameKind game) {
    runBackupWizard(game, prompter, this);
    // With no bank open the backup is looked for at the next open.
    if (appState.session.bank.isOpen())
        appState.session.changes.BankBackupBase =
            FindBankBackup(appState.session.bank, SettingsStore());
}

} // namespace sondrel
