// The main window's whole-bank commands, and how it runs long work off its own thread.
#include "ui/main_window.h"

#include "edit/export_all.h"

using namespace Qt::StringLiterals;

namespace sondrel {

void MainWindow::runLongWork(const BackgroundWork &work) {
    longWorkRunning = true;
    UpdateCommandState();
    runInBackground(this, prompter, work);
    longWorkRunning = false;
    UpdateCommandState();
}

void MainWindow::exportAllSounds() {
    const auto folder = chooser.chooseFolder(u"Export All"_s, exportAllChooser.folder());
    if (!folder)
        return;
    exportAllChooser.chosen(*folder + u'/');
    // The work reads a copy, so nothing it reads can change under it.
    const SoundBank bank = appState.bank;
    std::optional<ResultOf<int>> written;
    runLongWork([&](Prompter &workPrompter, Progress &progress) {
        written = exportAll(bank, workPrompter, *folder, progress);
    });
    if (written && written->ok())
        prompter.message(MessageIcon::Information, exportAllSummary(**written, *folder));
}

} // namespace sondrel
