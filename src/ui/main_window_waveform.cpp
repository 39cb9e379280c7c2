// The main window's waveform panel: under the list, following the selection and the player.
#include "ui/main_window.h"

#include "settings/settings_store.h"
#include "settings/window_placement.h"
#include "ui/property_commands.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"
#include "ui/waveform_view.h"

#include <QAction>
#include <QSplitter>
#include <QStatusBar>

namespace sondrel {

// Needs the list to exist already, since the splitter becomes its parent. Adding the panel last
// puts it at index 1, below the list, and the stretch factors and the stored sizes rely on that
// order.
void MainWindow::buildWaveform() {
    listAndWaveform = new QSplitter(Qt::Vertical, this);
    listAndWaveform->setObjectName(QStringLiteral("splWaveform"));
    listAndWaveform->setChildrenCollapsible(false);
    waveform = new WaveformView(listAndWaveform);
    waveform->setObjectName(QStringLiteral("wavSound"));
    listAndWaveform->addWidget(list);
    listAndWaveform->addWidget(waveform);
    // The list takes what the window gains; the panel keeps its height.
    listAndWaveform->setStretchFactor(0, 1);
    listAndWaveform->setStretchFactor(1, 0);
    setCentralWidget(listAndWaveform);
}

void MainWindow::connectWaveform() {
    connect(actions.mnuPlayWaveform, &QAction::toggled, waveform, &QWidget::setVisible);
    // A view gets a fresh selection model whenever a model is set on it, so this must run after
    // the list has its model; otherwise the connection stays with the old one.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::showSelectedWaveform);
    // A change of the shown sound (its data or its loop points) redraws it.
    connect(model, &QAbstractItemModel::dataChanged, this, &MainWindow::showSelectedWaveform);
    connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::showSelectedWaveform);
    waveform->setPlayPosition([this] { return player.playingFrame(); });
    connect(waveform, &WaveformView::loopDragged, this,
            [this](const QString &status) { statusBar()->showMessage(status); });
    connect(waveform, &WaveformView::loopDragCancelled, statusBar(), &QStatusBar::clearMessage);
    // Starting a drag plays the loop only when Auto Play is ticked, so the change can be heard
    // while dragging.
    connect(waveform, &WaveformView::loopDragStarted, this, [this] {
        if (actions.mnuPlayAutoPlay->isChecked() && actions.mnuSoundPlayLoop->isEnabled())
            actions.mnuSoundPlayLoop->trigger();
    });
    connect(waveform, &WaveformView::loopChosen, this, &MainWindow::writeDraggedLoop);
    // The hold lasts until the lambda ends, covering both the start of playback and the panel's
    // follow-up. Without a hold or without samples the request is dropped silently.
    connect(waveform, &WaveformView::playFromRequested, this, [this](int index, int64_t frame) {
        const SoundSamples *samples = waveform->samples();
        const auto hold = appState.session.tryHold();
        if (!hold || !samples)
            return;
        playback.playFrom(*samples, frame);
        waveform->followPlay(index, frame);
    });
}

void MainWindow::showSelectedWaveform() {
    const std::vector<int> selected = list->selectedSounds();
    if (selected.size() == 1)
        waveform->showSound(appState.session.bank, selected.front());
    else
        waveform->showSelection(int(selected.size()));
}

// Writes only if the dragged sound is still the sole selection: a drag on sound 7 with 7 and 8 now
// selected writes nothing.
void MainWindow::writeDraggedLoop(int index, const LoopChange &change) {
    statusBar()->clearMessage();
    // Holding the bank disables the commands, so ask first whether the command is offered.
    const bool offered =
        actions.mnuSoundLoopPos->isEnabled() && list->selectedSounds() == std::vector<int>{index};
    // The hold spans the write and the replay, and is released before the panel is redrawn below.
    if (const auto hold = offered ? appState.session.tryHold() : std::nullopt) {
        writeLoopPoints(propertyCommandContext(), change);
        if (appState.LoopPlaying)
            prompter.showFailure(playback.playLoop(index, playSwitches()));
    }
    // Refused or not, the markers show what the record now holds.
    showSelectedWaveform();
}

void MainWindow::loadWaveformSettings(const SettingsStore &settings) {
    const bool shown = settings.getNumber(settings::Waveform) != 0;
    if (actions.mnuPlayWaveform->isChecked() != shown)
        actions.mnuPlayWaveform->toggle();
    // Toggling signals only a change, so the panel is also set directly for the case where the
    // tick already matched.
    waveform->setVisible(shown);
    bool ok = false;
    const int twips = settings.get(settings::WaveformHeight).toInt(&ok);
    // A missing, non-numeric or non-positive height falls back to the panel's minimum plus 40
    // pixels.
    const int height = ok && twips > 0 ? twips / TwipsPerPixel : waveform->minimumHeight() + 40;
    // With a splitter 500 high and a panel of 120, the list gets 380; the floor of 1 keeps its
    // share positive when the panel wants more than there is.
    listAndWaveform->setSizes({std::max(1, listAndWaveform->height() - height), height});
}

void MainWindow::saveWaveformSettings(SettingsStore &settings) const {
    settings.save(settings::Waveform,
                  actions.mnuPlayWaveform->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    const QList<int> sizes = listAndWaveform->sizes();
    // A splitter reports size 0 for a hidden widget, so closing with the panel hidden keeps the
    // height stored earlier.
    if (sizes.size() == 2 && sizes[1] > 0)
        settings.save(settings::WaveformHeight, QString::number(sizes[1] * TwipsPerPixel));
}

} // namespace sondrel
