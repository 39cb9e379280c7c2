// The main window's side of the waveform panel: where it sits and the markers dragged on it.
#include "ui/main_window.h"

#include "ui/list_filter.h"
#include "ui/play_commands.h"
#include "ui/property_commands.h"
#include "ui/sound_list_view.h"
#include "ui/waveform_panel.h"

#include <QAction>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace sondrel {

void MainWindow::buildWaveform() {
    waveform = new WaveformPanel(
        this, {actions, *list, *model, appState.session, player, playback, *statusBar()},
        [this](int index, const LoopChange &change) { writeDraggedLoop(index, change); });
    // The filter field above the list and its waveform.
    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(filter->field());
    layout->addWidget(waveform->splitter(), 1);
    setCentralWidget(centre);
}

void MainWindow::writeDraggedLoop(int index, const LoopChange &change) {
    // Holding the bank disables the commands, so ask first whether the command is offered.
    const bool offered =
        actions.mnuSoundLoopPos->isEnabled() && list->selectedSounds() == std::vector<int>{index};
    if (const auto hold = offered ? appState.session.tryHold() : std::nullopt) {
        writeLoopPoints(propertyCommandContext(), change);
        soundsRefreshed(std::exchange(propertyChanged, {}), false);
        if (appState.LoopPlaying)
            prompter.showFailure(playback.playLoop(index, plays->switches()));
    }
}

} // namespace sondrel
