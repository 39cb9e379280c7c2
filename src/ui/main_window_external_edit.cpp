// The main window's side of editing a sound in another program.
#include "ui/main_window.h"

#include "audio/sound_wav.h"
#include "edit/wav_import.h"
#include "ui/sound_list_view.h"

#include <QAction>

namespace sondrel {

void MainWindow::connectExternalEdit() {
    connectBankCommand(actions.mnuSoundOpen, [this] { openSound(); });
    connect(list, &SoundListView::escapePressed, this, &MainWindow::listEscape);
    connect(&externalEdit, &ExternalEdit::began, this, &MainWindow::UpdateCommandState);
    connect(&externalEdit, &ExternalEdit::watchStarted, this, &MainWindow::UpdateLimitStatus);
    connect(&externalEdit, &ExternalEdit::ended, this, [this] {
        UpdateLimitStatus();
        UpdateCommandState();
    });
    connect(&externalEdit, &ExternalEdit::raiseWindow, this, [this] {
        raise();
        activateWindow();
    });
}

void MainWindow::openSound() {
    externalEdit.start(appState.session.bank, FirstSelectedItem());
}

void MainWindow::listEscape() {
    externalEdit.escape();
}

bool MainWindow::writeEditedSound(const QString &path, int index) {
    return WriteSoundWav(appState.session.bank, appState.previewOverrides, appState.random,
                         prompter, path, index, appState.session.bank.sdtPath, false, false)
        .ok();
}

bool MainWindow::importEditedSound(const QString &path, int index) {
    const ResultOf<ChangeOutcome> outcome =
        ImportWavFile(appState.session.bank, appState.session.changes, prompter, path, index);
    soundsChanged(outcome);
    return outcome.ok();
}

} // namespace sondrel
