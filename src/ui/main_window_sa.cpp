// The main window with a San Andreas audio folder open.
#include "ui/main_window.h"

#include "audio/sa_sound_wav.h"
#include "bank/san_andreas/sa_limits.h"
#include "bank/san_andreas/sa_texts.h"
#include "bank/status_texts.h"
#include "edit/export_all.h"
#include "edit/sa_export_all.h"
#include "edit/sa_import_folder.h"
#include "edit/sa_sound_edit.h"
#include "settings/settings_store.h"
#include "store/sa_open.h"
#include "ui/batch_commands.h"
#include "ui/check_dialog.h"
#include "ui/playing_status.h"
#include "ui/sa_folder_view.h"
#include "ui/status_panels.h"
#include "ui/waveform_view.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace sondrel {

void MainWindow::buildSaView() {
    pages = new QStackedWidget(this);
    pages->addWidget(takeCentralWidget());
    saView = new SaFolderView(pages);
    pages->addWidget(saView);
    setCentralWidget(pages);
    connect(saView, &SaFolderView::choiceChanged, this, &MainWindow::updateCommandState);
    WaveformView *waveform = saView->waveformView();
    connect(actions.mnuPlayWaveform, &QAction::toggled, waveform, &QWidget::setVisible);
    waveform->setPlayPosition([this] { return player.playingFrame(); });
    connect(waveform, &WaveformView::playFromRequested, this,
            [this, waveform](int index, int64_t frame) {
                const SoundSamples *samples = waveform->samples();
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
        writeSaDraggedLoop(index, change.start);
    });
    connect(saView, &SaFolderView::playRequested, this, [this] {
        if (const auto hold = appState.session.tryHold())
            playSaSound(false);
    });
    connect(saView, &SaFolderView::soundClicked, this, [this] {
        if (!actions.mnuPlayAutoPlay->isChecked() || saView->selectedCount() != 1)
            return;
        if (const auto hold = appState.session.tryHold())
            playSaSound(false);
    });
}

bool MainWindow::saFolderOpen() const {
    return saView->isOpen();
}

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
    const QString name = QFileInfo(read->audioPath).fileName();
    saView->showFolder(std::move(*read));
    pages->setCurrentWidget(saView);
    saView->waveformView()->setVisible(actions.mnuPlayWaveform->isChecked());
    setWindowTitle(name + u" - Sondrel"_s);
    statusBar()->setEnabled(true);
    updateCommandState();
    saView->soundList()->setFocus();
}

void MainWindow::closeSaFolder() {
    playback.stopSound();
    saView->clear();
    pages->setCurrentIndex(0);
    closeBank();
}

void MainWindow::updateSaCommandState() {
    const Commands &c = actions;
    const bool sound = saView->currentSound() >= 0;
    c.mnuFileClose->setEnabled(true);
    c.mnuFileCheck->setEnabled(true);
    c.mnuFileExportAll->setEnabled(saView->currentPak() >= 0);
    c.mnuSoundPlay->setEnabled(sound);
    c.mnuSoundPlayLoop->setEnabled(sound);
    c.mnuSoundExport->setEnabled(sound);
    const int selected = saView->selectedCount();
    c.mnuSoundImport->setEnabled(sound && selected == 1);
    c.mnuSoundClear->setEnabled(selected > 0);
    c.mnuSoundPitch->setEnabled(selected > 0);
    c.mnuSoundLoopPos->setEnabled(selected > 0);
    c.mnuSoundHeadroom->setEnabled(selected > 0);
    c.mnuFileCompact->setEnabled(saView->currentPak() >= 0);
    c.mnuFileImportFolder->setEnabled(saView->currentBank() >= 0);
    c.mnuEditSelectAll->setEnabled(true);
    c.mnuEditInvert->setEnabled(true);
    showSaPanels();
}

void MainWindow::showSaPanels() {
    const int bank = saView->currentBank();
    if (bank < 0) {
        panels->showTexts({});
        return;
    }
    const NumberFormat format;
    const SaBank &shown = saView->folder().banks[bank];
    const std::vector<int> selected = saView->selectedSounds();
    qint64 bytes = 0;
    for (int index : selected)
        bytes += shown.sounds[index].size;
    panels->showTexts(
        {selectionPanelText(int(shown.sounds.size()), int(selected.size())),
         totalSizeText(selected.empty() ? qint64(shown.place.dataSize) : bytes, format),
         saSlotStatusText(saView->folder(), shown, format)});
}

void MainWindow::playSaSound(bool loop) {
    const int bank = saView->currentBank();
    const int index = saView->currentSound();
    if (bank >= 0 && index >= 0)
        playSaSoundOf(saView->folder().banks[bank], index, loop);
}

void MainWindow::playSaSoundOf(const SaBank &shown, int index, bool loop) {
    const int bank = shown.number;
    if (appState.PlayWavPath.isEmpty())
        return;
    // As with the other games, a sound that cannot be written plays nothing, silently.
    playback.stopSound();
    if (!writeSaSoundWav(saView->folder(), shown, index, appState.PlayWavPath, loop, false))
        return;
    if (loop)
        player.loop(appState.PlayWavPath);
    else
        player.play(appState.PlayWavPath);
    appState.LoopPlaying = loop;
    const std::optional<SampleLoop> section = loop ? saLoopOf(shown.sounds[index]) : std::nullopt;
    saView->waveformView()->followPlay(index, section ? section->start : 0);
    playing->started(
        u"Bank "_s + QString::number(bank) + u", sound "_s + QString::number(index + 1), loop);
}

void MainWindow::exportSaSound() {
    const int bank = saView->currentBank();
    const int index = saView->currentSound();
    if (bank < 0 || index < 0)
        return;
    const auto chosen =
        chooser.chooseSaveFile(u"Export"_s, sounds->exportChooser.folder(), saExportFileName(index),
                               u"Sound (*.wav);;All files (*)"_s);
    if (!chosen)
        return;
    sounds->exportChooser.chosen(*chosen);
    const bool loopChunk = SettingsStore().getNumber(settings::WriteLoopPoints) != 0;
    prompter.showFailure(writeSaSoundWav(saView->folder(), saView->folder().banks[bank], index,
                                         *chosen, false, loopChunk));
}

void MainWindow::importSaSoundFile() {
    const int bank = saView->currentBank();
    const int index = saView->currentSound();
    if (bank < 0 || index < 0)
        return;
    const auto chosen = chooser.chooseExistingFile(u"Import"_s, sounds->importChooser.folder(),
                                                   u"Sound (*.wav);;All files (*)"_s);
    if (!chosen)
        return;
    sounds->importChooser.chosen(*chosen);
    FileOps ops;
    BusyPointer busy(prompter);
    const ResultOf<SaChangeOutcome> imported =
        importSaSound(saView->folderToChange(), bank, index, prompter, *chosen, {}, ops);
    busy.end();
    prompter.showFailure(imported);
    saView->bankChanged(bank);
}

void MainWindow::clearSaSoundsInWindow() {
    const int bank = saView->currentBank();
    const std::vector<int> chosen = saView->selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    FileOps ops;
    prompter.showFailure(
        clearSaSounds(saView->folderToChange(), bank, prompter, chosen, ops).result());
    saView->bankChanged(bank);
}

void MainWindow::exportAllSaSounds() {
    const int bank = saView->currentBank();
    const int pak = saView->currentPak();
    if (pak < 0)
        return;
    const auto folder = chooser.chooseFolder(u"Export All"_s, batch->exportAllChooser.folder());
    if (!folder)
        return;
    batch->exportAllChooser.chosen(*folder + u'/');
    // A bank chosen goes into the folder; a pak chosen, each of its banks into one of its own.
    const std::vector<int> banks =
        bank >= 0 ? std::vector<int>{bank} : saView->folder().banksOf(pak);
    const bool loopChunks = SettingsStore().getNumber(settings::WriteLoopPoints) != 0;
    std::optional<ResultOf<int>> written;
    work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        written =
            exportSaBanks(saView->folder(), banks, workPrompter, *folder, progress, loopChunks);
    });
    if (!written)
        return;
    prompter.showFailure(*written);
    if (written->ok())
        prompter.showMessage(MessageIcon::Information, exportAllSummary(**written, *folder));
}

void MainWindow::importSaFolderInWindow() {
    const int bank = saView->currentBank();
    if (bank < 0)
        return;
    const auto folder =
        chooser.chooseFolder(u"Import Folder"_s, batch->importFolderChooser.folder());
    if (!folder)
        return;
    batch->importFolderChooser.chosen(*folder + u'/');
    std::optional<ResultOf<SaFolderImported>> imported;
    work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        FileOps ops;
        imported =
            importSaFolder(saView->folderToChange(), bank, workPrompter, *folder, ops, &progress);
    });
    saView->bankChanged(bank);
    if (!imported)
        return;
    prompter.showFailure(*imported);
    if (imported->ok())
        prompter.showMessage(MessageIcon::Information,
                             saFolderImportSummary(**imported, bank, *folder));
}

void MainWindow::checkSaBanks() {
    const std::vector<Finding> findings = checkSaFolder(saView->folder());
    CheckDialog dialog(findings, QDir::toNativeSeparators(saView->folder().audioPath), this);
    // A line chooses its bank, and its sound when it is about one.
    connect(dialog.lines(), &QListWidget::itemDoubleClicked, this,
            [this, &findings, &dialog](QListWidgetItem *item) {
                const int row = dialog.lines()->row(item);
                if (row < int(findings.size()))
                    saView->choose(findings[row].bank, findings[row].index);
            });
    dialog.exec();
}

} // namespace sondrel
