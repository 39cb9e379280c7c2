// The main window's backup commands: the wizards, Restore and Restore All.
#include "ui/main_window.h"

#include "backup/bank_backup.h"
#include "edit/restore_sounds.h"
#include "settings/first_start.h"
#include "ui/backup_wizard.h"

#include <QAction>

namespace sondrel {

void MainWindow::connectBackupCommands() {
    const std::pair<QAction *, GameKind> wizards[] = {{actions.mnuFileBackup, GameKind::Gta},
                                                      {actions.mnuFileBackup2, GameKind::Gta2},
                                                      {actions.mnuFileBackup3, GameKind::Gta3}};
    for (const auto &[action, game] : wizards)
        connect(action, &QAction::triggered, this,
                [this, game = game] { runBackupWizardCommand(game); });
    connect(actions.mnuSoundRestore, &QAction::triggered, this, &MainWindow::restoreSelected);
    connect(actions.mnuSoundRestoreAll, &QAction::triggered, this, &MainWindow::restoreAllSounds);
}

void MainWindow::restoreSelected() {
    const std::vector<int> sounds = selectedSounds();
    if (!confirmRestore(appState.bank, appState.changes.BankBackupBase, sounds, prompter))
        return;
    playback.StopSound();
    soundsChanged(changeBank([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return restoreSounds(bank, session, asker, sounds);
    }));
}

void MainWindow::restoreAllSounds() {
    if (!confirmRestoreAll(appState.changes.BankBackupBase, prompter))
        return;
    FileOps ops;
    if (!isLongRewrite()) {
        if (restoreAll(appState.bank, appState.changes.BankBackupBase, prompter, ops))
            OpenBank(true);
        return;
    }
    const SoundBank bank = appState.bank;
    const QString backupBase = appState.changes.BankBackupBase;
    bool restored = false;
    runLongWork([&](Prompter &workPrompter, Progress &progress) {
        restored = restoreAll(bank, backupBase, workPrompter, ops, &progress).ok();
    });
    if (restored)
        OpenBank(true);
}

void MainWindow::runFirstStartCheck() {
    sondrel::runFirstStartCheck(SettingsStore(),
                                [this](GameKind game) { runBackupWizardCommand(game); });
}

void MainWindow::runBackupWizardCommand(GameKind game) {
    runBackupWizard(game, prompter, this);
    // With no bank open the backup is looked for at the next open.
    if (appState.bank.isOpen())
        appState.changes.BankBackupBase = FindBankBackup(appState.bank, SettingsStore());
}

} // namespace sondrel
