// The main window's whole-bank commands, and how it runs long work off its own thread.
#include "ui/main_window.h"

#include "edit/export_all.h"
#include "edit/import_folder.h"
#include "ui/sound_list_model.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A rewrite of a data file larger than this runs off the window's thread, with a progress dialog.
constexpr qint64 LongRewriteBytes = 50LL * 1000 * 1000;

} // namespace

void MainWindow::runLongWork(const BackgroundWork &work) {
    // The command that runs it holds the bank, so the commands stay disabled and the watches wait.
    Q_ASSERT(appState.session.busy());
    runInBackground(this, prompter, work);
}

template <typename Outcome> Outcome MainWindow::changeInBackground(const BankWork<Outcome> &work) {
    // The work changes copies, so the list paints from records that stay put until it has ended.
    SoundBank bank = appState.session.bank;
    ChangeSession session = appState.session.changes;
    std::optional<Outcome> outcome;
    runLongWork([&](Prompter &workPrompter, Progress &progress) {
        session.progress = &progress;
        outcome = work(bank, session, workPrompter);
    });
    session.progress = nullptr;
    appState.session.bank = std::move(bank);
    appState.session.changes = session;
    return std::move(*outcome);
}

bool MainWindow::isLongRewrite() const {
    return QFileInfo(appState.session.bank.rawPath).size() > LongRewriteBytes;
}

ResultOf<ChangeOutcome> MainWindow::changeBank(const BankWork<ResultOf<ChangeOutcome>> &change) {
    if (!isLongRewrite())
        return change(appState.session.bank, appState.session.changes, prompter);
    return changeInBackground(change);
}

void MainWindow::exportAllSounds() {
    const auto folder = chooser.chooseFolder(u"Export All"_s, exportAllChooser.folder());
    if (!folder)
        return;
    exportAllChooser.chosen(*folder + u'/');
    // The work reads a copy, so nothing it reads can change under it.
    const SoundBank bank = appState.session.bank;
    std::optional<ResultOf<int>> written;
    runLongWork([&](Prompter &workPrompter, Progress &progress) {
        written = exportAll(bank, workPrompter, *folder, progress);
    });
    if (written && written->ok())
        prompter.message(MessageIcon::Information, exportAllSummary(**written, *folder));
}

void MainWindow::importFolderSounds() {
    const auto folder = chooser.chooseFolder(u"Import Folder"_s, importFolderChooser.folder());
    if (!folder)
        return;
    importFolderChooser.chosen(*folder + u'/');
    const ResultOf<FolderPlan> imported = changeInBackground<ResultOf<FolderPlan>>(
        [&](SoundBank &bank, ChangeSession &session, Prompter &workPrompter) {
            return importFolder(bank, session, workPrompter, *folder,
                                descriptionFilesOf(bank, programFolder, descriptionFolder));
        });
    if (!imported)
        return;
    // Another program may have changed the bank first, so every row is read again.
    model->allChanged();
    UpdateTotalSize();
    UpdateLimitStatus();
    prompter.message(MessageIcon::Information, folderImportSummary(*imported));
}

} // namespace sondrel
