// The main window with a San Andreas audio folder open.
#include "ui/main_window.h"

#include "backup/sa_backup.h"
#include "store/sa_open.h"
#include "ui/drag_drop_list_view.h"
#include "ui/sa_backup_marks.h"
#include "ui/sa_commands.h"
#include "ui/sa_folder_view.h"
#include "ui/waveform_view.h"

#include <QAction>
#include <QFileInfo>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace sondrel {

// Puts the window's existing centre on page 0 of a stack and the San Andreas view on page 1, so it
// must run after the ordinary centre has been set. closeSaFolder relies on that order when it
// returns to page 0 by index.
void MainWindow::buildSaView() {
    pages = new QStackedWidget(this);
    // takeCentralWidget gives up the old centre without deleting it. Calling setCentralWidget on
    // its own would make the window delete that widget.
    pages->addWidget(takeCentralWidget());
    saView = new SaFolderView(pages);
    pages->addWidget(saView);
    setCentralWidget(pages);
    connect(saView, &SaFolderView::choiceChanged, this, &MainWindow::updateCommandState);
    saMarks = new SaBackupMarks(*saView, appState.session.changes, this);
    saView->setMarks([this](int bank) { return saMarks->marksOf(bank); });
    connect(saMarks, &SaBackupMarks::marksChanged, saView, &SaFolderView::marksChanged);
    // A rewritten bank is compared again by saMarks, whose marksChanged signal then comes back to
    // the view through the connection above.
    connect(saView, &SaFolderView::bankRewritten, saMarks, &SaBackupMarks::compareBank);
    WaveformView *waveform = saView->waveformView();
    connect(actions.mnuPlayWaveform, &QAction::toggled, waveform, &QWidget::setVisible);
    waveform->setPlayPosition([this] { return player.playingFrame(); });
    connect(waveform, &WaveformView::playFromRequested, this,
            [this, waveform](int index, int64_t frame) {
                const SoundSamples *samples = waveform->samples();
                // The hold lives until the lambda returns, so it covers both the start of the
                // sound and the marker that follows it.
                const auto hold = appState.session.tryHold();
                if (!hold || !samples)
                    return;
                playback.playFrom(*samples, frame);
                waveform->followPlay(index, frame);
            });
    connect(waveform, &WaveformView::loopDragged, this,
            [this](const QString &status) { statusBar()->showMessage(status); });
    connect(waveform, &WaveformView::loopDragCancelled, statusBar(), &QStatusBar::clearMessage);
    connect(waveform, &WaveformView::loopChosen, this, [this](int index, const LoopChange &change) {
        statusBar()->clearMessage();
        sa->writeDraggedLoop(index, change.start);
    });
    DragDropListView *soundList = saView->soundList();
    connect(soundList, &DragDropListView::dragOutRequested, this, [this] { sa->dragOut(); });
    connect(soundList, &DragDropListView::fileDropped, this,
            [this](const QString &path, int row) { sa->drop(path, row); });
    soundList->acceptsDrop = [this](const QMimeData *data) { return sa->acceptsDrop(data); };
    connect(saView, &SaFolderView::playRequested, this, [this] {
        if (const auto hold = appState.session.tryHold())
            sa->play(false);
    });
    connect(saView, &SaFolderView::soundClicked, this, [this] {
        // Auto play needs exactly one selected sound, so a click that extends the selection to two
        // or more plays nothing.
        if (!actions.mnuPlayAutoPlay->isChecked() || saView->selectedCount() != 1)
            return;
        if (const auto hold = appState.session.tryHold())
            sa->play(false);
    });
}

bool MainWindow::saFolderOpen() const {
    return saView->isOpen();
}

// Reads the new folder completely before touching what is open. A failed read shows its message
// and then closes the folder that was open before.
void MainWindow::loadSaFolder(const QString &path) {
    BusyPointer busy(prompter);
    ResultOf<SaFolder> read = openSaFolder(path);
    busy.end();
    if (!read) {
        prompter.showFailure(read.failure());
        closeSaFolder();
        return;
    }
    closeBank();
    appState.session.changes.BackupWarningGiven = false;
    // The name is copied here because the next step moves the folder out of read.
    const QString name = QFileInfo(read->audioPath).fileName();
    saView->showFolder(std::move(*read));
    pages->setCurrentWidget(saView);
    saView->waveformView()->setVisible(actions.mnuPlayWaveform->isChecked());
    setWindowTitle(name + u" - Sondrel"_s);
    statusBar()->setEnabled(true);
    followSaBackup();
    saView->soundList()->setFocus();
}

// The backup base is set first because whether the marks show is decided from it: an empty base
// hides them.
void MainWindow::followSaBackup() {
    appState.session.changes.BankBackupBase = findSaBackup(SettingsStore());
    saView->showMarks(!appState.session.changes.BankBackupBase.isEmpty());
    saMarks->compareAll();
    updateCommandState();
}

// Stops the sound before the view is emptied, then brings the ordinary page back and forgets the
// backup base.
void MainWindow::closeSaFolder() {
    playback.stopSound();
    saMarks->clear();
    saView->clear();
    pages->setCurrentIndex(0);
    appState.session.changes.BankBackupBase.clear();
    closeBank();
}

} // namespace sondrel
