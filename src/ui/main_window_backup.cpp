// The main window's backup commands: the wizards, Restore and Restore All.
#include "ui/main_window.h"

#include "settings/first_start.h"
#include "ui/backup_commands.h"
#include "ui/sa_commands.h"

#include <QAction>

namespace sondrel {

// Ties the backup and restore actions to commands that hold the bank while they run, and offers
// the wizards at the first start. The backups object is built here, so this must run before the
// first-start check uses it. With a San Andreas folder open, the two restores go to sa instead of
// backups.
void MainWindow::connectBackupCommands() {
    backups = std::make_unique<BackupCommands>(
        BackupCommands::Parts{appState, prompter, work, *list, playback, this},
        [this](const ResultOf<ChangeOutcome> &outcome) { soundsChanged(outcome); },
        [this] { openBank(true); });
    const std::pair<QAction *, WizardGame> wizards[] = {
        {actions.mnuFileBackup, WizardGame::Gta},
        {actions.mnuFileBackup2, WizardGame::Gta2},
        {actions.mnuFileBackup3, WizardGame::Gta3},
        {actions.mnuFileBackupSA, WizardGame::SanAndreas}};
    // The capture game = game copies the value, since the commands outlive the wizards array.
    for (const auto &[action, game] : wizards)
        connectBankCommand(action, [this, game = game] {
            backups->runWizard(game);
            saFolderOpen() ? followSaBackup() : followBackup();
        });
    connectBankCommand(actions.mnuSoundRestore, [this] {
        saFolderOpen() ? sa->restoreSounds() : backups->restoreSelected();
    });
    connectBankCommand(actions.mnuSoundRestoreAll,
                       [this] { saFolderOpen() ? sa->restoreAll() : backups->restoreAllSounds(); });
}

void MainWindow::runFirstStartCheck() {
    const auto hold = appState.session.tryHold();
    if (!hold)
        return;
    // The qualified name picks the free function; unqualified, it would find this method.
    sondrel::runFirstStartCheck(SettingsStore(),
                                [this](GameKind game) { backups->runWizard(wizardGameOf(game)); });
}

} // namespace sondrel
