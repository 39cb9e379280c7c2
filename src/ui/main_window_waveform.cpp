// The main window's side of the waveform panel: where it sits and the markers dragged on it.
#include "ui/main_window.h"

#include "ui/list_filter.h"
#include "ui/property_command_runner.h"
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
        [this](int index, const LoopChange &change) {
            properties->writeDraggedLoop(index, change);
        });
    // The filter field above the list and its waveform.
    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(filter->field());
    layout->addWidget(waveform->splitter(), 1);
    setCentralWidget(centre);
}

} // namespace sondrel
