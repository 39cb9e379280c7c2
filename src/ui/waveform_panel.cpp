/*
 * Joins the sound list, the waveform and the player, and keeps the panel's visibility and height
 * in the settings. A change of selection or of the model's data ends in showSelected, which hands
 * the waveform one sound or a count. The other way, the waveform's signals reach the status bar,
 * the loop command, the playback and writeLoop. The menu action holds whether the waveform is
 * shown, so load sets it and save reads it.
 */
#include "ui/waveform_panel.h"

#include "audio/playback.h"
#include "audio/sound_player.h"
#include "settings/settings_store.h"
#include "settings/window_placement.h"
#include "store/bank_session.h"
#include "ui/menu_tree.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"
#include "ui/waveform_view.h"

#include <QAction>
#include <QSplitter>
#include <QStatusBar>

namespace sondrel {

WaveformPanel::WaveformPanel(QWidget *window, Parts parts,
                             std::function<void(int, const LoopChange &)> writeLoop)
    : QObject(window), parts(parts) {
    listAndWaveform = new QSplitter(Qt::Vertical, window);
    listAndWaveform->setObjectName(QStringLiteral("splWaveform"));
    listAndWaveform->setChildrenCollapsible(false);
    waveform = new WaveformView(listAndWaveform);
    waveform->setObjectName(QStringLiteral("wavSound"));
    // This order gives the list index 0 and the waveform index 1, which the stretch factors, load
    // and save rely on.
    listAndWaveform->addWidget(&parts.list);
    listAndWaveform->addWidget(waveform);
    // The list takes what the window gains; the panel keeps its height.
    listAndWaveform->setStretchFactor(0, 1);
    listAndWaveform->setStretchFactor(1, 0);
    connectParts(std::move(writeLoop));
}

void WaveformPanel::connectParts(std::function<void(int, const LoopChange &)> writeLoop) {
    const Commands &actions = parts.actions;
    connect(actions.mnuPlayWaveform, &QAction::toggled, waveform, &QWidget::setVisible);
    connect(parts.list.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WaveformPanel::showSelected);
    // A change of the shown sound (its data or its loop points) redraws it.
    connect(&parts.model, &QAbstractItemModel::dataChanged, this, &WaveformPanel::showSelected);
    connect(&parts.model, &QAbstractItemModel::modelReset, this, &WaveformPanel::showSelected);
    waveform->setPlayPosition([this] { return parts.player.playingFrame(); });
    connect(waveform, &WaveformView::loopDragged, this,
            [this](const QString &status) { parts.status.showMessage(status); });
    connect(waveform, &WaveformView::loopDragCancelled, &parts.status, &QStatusBar::clearMessage);
    // The capture refers to the Commands object itself, not to the local name, so it holds after
    // connectParts returns, for as long as the commands live.
    connect(waveform, &WaveformView::loopDragStarted, this, [&actions] {
        if (actions.mnuPlayAutoPlay->isChecked() && actions.mnuSoundPlayLoop->isEnabled())
            actions.mnuSoundPlayLoop->trigger();
    });
    connect(waveform, &WaveformView::loopChosen, this,
            [this, writeLoop = std::move(writeLoop)](int index, const LoopChange &change) {
                // Cleared before writeLoop runs, so that a message shown during the write is not
                // wiped.
                parts.status.clearMessage();
                writeLoop(index, change);
                // Refused or not, the markers show what the record now holds.
                showSelected();
            });
    connect(waveform, &WaveformView::playFromRequested, this, [this](int index, int64_t frame) {
        const SoundSamples *samples = waveform->samples();
        // The hold lasts to the end of the handler; if the session refuses it, nothing plays and
        // the cursor stays as it was.
        const auto hold = parts.session.tryHold();
        if (!hold || !samples)
            return;
        parts.playback.playFrom(*samples, frame);
        // The player counts from where its file begins, so the view needs the frame to place the
        // cursor in the whole sound.
        waveform->followPlay(index, frame);
    });
}

void WaveformPanel::showSelected() {
    const std::vector<int> selected = parts.list.selectedSounds();
    if (selected.size() == 1)
        waveform->showSound(parts.session.bank, selected.front());
    else
        waveform->showSelection(int(selected.size()));
}

void WaveformPanel::load(const SettingsStore &settings) {
    const bool shown = settings.getNumber(settings::Waveform) != 0;
    if (parts.actions.mnuPlayWaveform->isChecked() != shown)
        parts.actions.mnuPlayWaveform->toggle();
    // toggled fires on a change alone; when the action already matched the setting, this call is
    // what applies it.
    waveform->setVisible(shown);
    bool ok = false;
    const int twips = settings.get(settings::WaveformHeight).toInt(&ok);
    // Heights are stored in twips. A missing, unreadable or non-positive one gives the view's
    // minimum of 126 pixels plus 40, so 166.
    const int height = ok && twips > 0 ? twips / TwipsPerPixel : waveform->minimumHeight() + 40;
    // A splitter 100 pixels high with a panel of 166 would leave the list -66; it gets 1 instead.
    listAndWaveform->setSizes({std::max(1, listAndWaveform->height() - height), height});
}

void WaveformPanel::save(SettingsStore &settings) const {
    settings.save(settings::Waveform, parts.actions.mnuPlayWaveform->isChecked()
                                          ? QStringLiteral("1")
                                          : QStringLiteral("0"));
    const QList<int> sizes = listAndWaveform->sizes();
    // A hidden waveform has no height in the splitter, so the last one saved is kept.
    if (sizes.size() == 2 && sizes[1] > 0)
        settings.save(settings::WaveformHeight, QString::number(sizes[1] * TwipsPerPixel));
}

} // namespace sondrel
