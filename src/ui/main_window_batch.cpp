// The main window's whole-bank commands.
#include "ui/main_window.h"

#include "backup/mod_export.h"
#include "backup/mod_removal.h"
#include "bank/bank_check.h"
#include "edit/export_all.h"
#include "edit/import_folder.h"
#include "settings/settings_store.h"
#include "ui/check_dialog.h"
#include "ui/list_filter.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"

using namespace Qt::StringLiterals;

namespace sondrel {

// Runs the commands that work on a whole bank: export, folder import, mod removal and a check. The
// first three ask for a folder, stop there if the user cancels, and hand the job to work, reading
// its result as soon as the call returns. Export reads its own copy of the bank, while import and
// removal are given a bank and session to change and refresh the list afterwards.
void MainWindow::exportAllSounds() {
    const auto chosen = chooser.chooseFolderWithTick(
        u"Export All"_s, exportAllChooser.folder(),
        u"Only the sounds that differ from the &backup (a mod for Import Folder)"_s,
        exportChangedOnly);
    if (!chosen)
        return;
    const QString folder = chosen->folder;
    exportAllChooser.chosen(folder + u'/');
    // Kept for the next export, whose tick box starts as this one was left.
    exportChangedOnly = chosen->ticked;
    // The work reads a copy, so nothing it reads can change under it.
    const SoundBank bank = appState.session.bank;
    const QString backupBase = appState.session.changes.BankBackupBase;
    const bool loopChunks = SettingsStore().getNumber(settings::WriteLoopPoints) != 0;
    std::optional<ResultOf<int>> written;
    work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        written = chosen->ticked ? exportChangedSounds(bank, backupBase, workPrompter, folder,
                                                       progress, loopChunks)
                                 : exportAll(bank, workPrompter, folder, progress, loopChunks);
    });
    // Still empty if the work never ran, and then there is no result to report.
    if (!written)
        return;
    prompter.showFailure(*written);
    if (written->ok())
        prompter.showMessage(MessageIcon::Information, exportAllSummary(**written, folder));
}

void MainWindow::importFolderSounds() {
    const auto folder = chooser.chooseFolder(u"Import Folder"_s, importFolderChooser.folder());
    if (!folder)
        return;
    importFolderChooser.chosen(*folder + u'/');
    const ResultOf<FolderPlan> imported = work.inBackground<ResultOf<FolderPlan>>(
        [&](SoundBank &bank, ChangeSession &session, Prompter &workPrompter) {
            return importFolder(bank, session, workPrompter, *folder,
                                descriptionFilesOf(bank, programFolder, descriptionFolder));
        });
    prompter.showFailure(imported);
    if (!imported)
        return;
    // Another program may have changed the bank first, so every row is read again.
    model->allChanged();
    // The same refresh soundsChanged makes after a reread, written out because the result here is
    // a FolderPlan. The list of changed sounds can be empty, as true makes the marks compare the
    // whole bank.
    soundsRefreshed({}, true);
    panels->showSelection(list->selectedRows());
    updateLimitStatus();
    prompter.showMessage(MessageIcon::Information, folderImportSummary(*imported));
}

void MainWindow::removeModSounds() {
    const auto folder = chooser.chooseFolder(u"Remove Mod"_s, importFolderChooser.folder());
    if (!folder)
        return;
    // Import Folder shares this memory, so a folder picked for one command is remembered for the
    // other.
    importFolderChooser.chosen(*folder + u'/');
    // Playback stops before the work starts to change sounds.
    playback.stopSound();
    const ResultOf<ChangeOutcome> removed = work.inBackground<ResultOf<ChangeOutcome>>(
        [&](SoundBank &bank, ChangeSession &session, Prompter &workPrompter) {
            return removeMod(bank, session, workPrompter, *folder);
        });
    if (removed)
        prompter.showNotes(removed->notes);
    prompter.showFailure(removed);
    // Called after a failure too, where soundsChanged returns at once.
    soundsChanged(removed);
}

void MainWindow::checkBank() {
    const SoundBank &bank = appState.session.bank;
    CheckDialog dialog(sondrel::checkBank(bank), bank.sdtTitle, this);
    connect(&dialog, &CheckDialog::soundChosen, list, [this](int sound) {
        // The filter goes first, so that the row is there to be selected.
        filter->reveal(sound);
        list->selectSound(sound);
    });
    dialog.exec();
}

} // namespace sondrel
