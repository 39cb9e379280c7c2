// The main window's side of editing a sound in another program.
#include "ui/main_window.h"

#include "audio/sound_wav.h"
#include "edit/wav_import.h"
#include "ui/sound_commands.h"
#include "ui/sound_list_view.h"

#include <QAction>

namespace sondrel {

// Sets up the object that runs an edit in another program and links it to the window. Its two
// callbacks write a sound out to a file and read the edited file back in, each returning whether
// it worked. Its signals then drive the command state, the limit status, failure messages and
// bringing the window forward.
void MainWindow::connectExternalEdit() {
    SoundTransfer transfer{[this](const QString &path, int index) {
                               const Result written = writeExportedSound(appState, path, index);
                               prompter.showFailure(written);
                               return written.ok();
                           },
                           [this](const QString &path, int index) {
                               // Imports straight into the session's bank without work.change, so
                               // the notes, the failure and the row refresh are all handled here.
                               const ResultOf<ChangeOutcome> outcome =
                                   ImportWavFile(appState.session.bank, appState.session.changes,
                                                 prompter, path, index);
                               if (outcome)
                                   prompter.showNotes(outcome->notes);
                               prompter.showFailure(outcome);
                               soundsChanged(outcome);
                               return outcome.ok();
                           }};
    // Must come before the connections below, which take the object's pointer.
    externalEdit =
        std::make_unique<ExternalEdit>(appState.session, appState.ExternalEditing,
                                       appState.EditWavPath, prompter, std::move(transfer));
    // The selection is read when the command fires, not when it is connected.
    connectBankCommand(actions.mnuSoundOpen, [this] {
        externalEdit->start(appState.session.bank, list->firstSelectedSound());
    });
    connect(list, &SoundListView::escapePressed, externalEdit.get(), &ExternalEdit::escape);
    connect(externalEdit.get(), &ExternalEdit::began, this, &MainWindow::updateCommandState);
    connect(externalEdit.get(), &ExternalEdit::watchStarted, this, &MainWindow::updateLimitStatus);
    // Both updates are needed: the limit panel depends on watching(), the commands on
    // ExternalEditing.
    connect(externalEdit.get(), &ExternalEdit::ended, this, [this] {
        updateLimitStatus();
        updateCommandState();
    });
    connect(externalEdit.get(), &ExternalEdit::failed, this,
            [this](const Failure &failure) { prompter.showFailure(failure); });
    connect(externalEdit.get(), &ExternalEdit::raiseWindow, this, [this] {
        // raise() puts the window on top and activateWindow() asks for the keyboard focus; neither
        // does the other's job.
        raise();
        activateWindow();
    });
}

} // namespace sondrel
