// The main window's commands that start something outside the bank: options, games, help.
#include "ui/main_window.h"

#include "backup/bank_backup.h"
#include "settings/launch.h"
#include "settings/options_values.h"
#include "settings/readme.h"
#include "settings/settings_store.h"
#include "ui/about_box.h"
#include "ui/backup_folder_dialog.h"
#include "ui/options_dialog.h"
#include "ui/text_viewer.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace sondrel {

// Connects the options, game, read-me and about actions, and carries out the read-me and options
// commands. Options alone goes through connectBankCommand, because it looks up the open bank's
// backup again and may renew the marks. The others do not touch the bank, so they are connected
// directly.
void MainWindow::connectLaunchCommands() {
    const Commands &c = actions;
    connectBankCommand(c.mnuEditOptions, [this] { showOptions(); });
    connect(c.mnuEditRunGTA, &QAction::triggered, this,
            [this] { prompter.showFailure(runGame(1, SettingsStore())); });
    connect(c.mnuEditRunGTA2, &QAction::triggered, this,
            [this] { prompter.showFailure(runGame(2, SettingsStore())); });
    connect(c.mnuHelpReadme, &QAction::triggered, this, [this] { viewReadMe(); });
    connect(c.mnuHelpAbout, &QAction::triggered, this, [this] {
        AboutBox box(this);
        box.exec();
    });
}

void MainWindow::viewReadMe() {
    const ResultOf<ReadMeShown> shown = showReadMe(programFolder);
    prompter.showFailure(shown);
    // Only a read-me the desktop did not show goes on to the window's own viewer.
    if (!shown || *shown == ReadMeShown::ByDesktop)
        return;
    // The viewer is a child of this window and is deleted when closed, so one found here is still
    // in use: a second request brings it forward instead of opening another.
    if (auto *open = findChild<TextViewer *>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    const ResultOf<ReadMeText> readMe = readReadMe(programFolder);
    prompter.showFailure(readMe);
    if (!readMe)
        return;
    // Beside the window, so the user can read while working.
    auto *viewer = new TextViewer(u"ReadMe.txt"_s, readMe->text, readMe->note, this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

void MainWindow::showOptions() {
    OptionsDialog dialog(
        chooser,
        [this](int game) {
            // The dialog counts games from 1, so 3 gives games[2], which is Gta3; the index holds
            // only for 1 to 3.
            const GameKind games[] = {GameKind::Gta, GameKind::Gta2, GameKind::Gta3};
            return chooseBackupFolder(prompter, games[game - 1], this);
        },
        this);
    SettingsStore settings;
    dialog.setValues(loadOptions(settings));
    dialog.setSoundEditorLocked(appState.ExternalEditing);
    if (dialog.exec() == QDialog::Accepted)
        saveOptions(settings, dialog.values());
    // A backup folder changed here applies to the open bank at once; a San Andreas folder keeps
    // its own.
    if (saFolderOpen())
        return;
    // Looked up after Cancel as well, since the folder callback above can run before the dialog is
    // dismissed.
    appState.session.changes.BankBackupBase = FindBankBackup(appState.session.bank, settings);
    if (appState.session.bank.isOpen())
        followBackup();
}

} // namespace sondrel
