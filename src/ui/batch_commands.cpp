/*
 * Runs the commands over a whole bank: each asks for what it needs, does the work and reports the
 * outcome. Export, import and mod removal run as long work whatever the size of the data file,
 * while the check runs on the window's thread. Export reads a copy of the bank; import and removal
 * go through inBackground(), which changes copies and then puts them back into the session, and
 * soundsChanged refreshes the window afterwards.
 */
#include "ui/batch_commands.h"

#include "audio/playback.h"
#include "backup/mod_export.h"
#include "backup/mod_removal.h"
#include "bank/bank_check.h"
#include "bank/user_descriptions.h"
#include "edit/export_all.h"
#include "edit/import_folder.h"
#include "settings/settings_store.h"
#include "ui/app_state.h"
#include "ui/bank_work_runner.h"
#include "ui/check_dialog.h"
#include "ui/list_filter.h"
#include "ui/sound_list_view.h"
#include "ui/window_prompter.h"

using namespace Qt::StringLiterals;

namespace sondrel {

// Parts holds references, the two folder strings included. What they name must outlive this
// object, and a later change of either folder is seen at the next import.
BatchCommands::BatchCommands(Parts parts,
                             std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged)
    : parts(parts), soundsChanged(std::move(soundsChanged)) {}

void BatchCommands::exportAllSounds() {
    const auto chosen = parts.chooser.chooseFolderWithTick(
        u"Export All"_s, exportAllChooser.folder(),
        u"Only the sounds that differ from the &backup (a mod for Import Folder)"_s,
        exportChangedOnly);
    if (!chosen)
        return;
    const QString folder = chosen->folder;
    exportAllChooser.chosen(folder + u'/');
    // Remembered before the export runs, so the choice stays even if that fails or is cancelled.
    exportChangedOnly = chosen->ticked;
    // The work reads a copy, so nothing it reads can change under it.
    const SoundBank bank = parts.state.session.bank;
    const QString backupBase = parts.state.session.changes.BankBackupBase;
    const bool loopChunks = SettingsStore().getNumber(settings::WriteLoopPoints) != 0;
    // Empty means the work never ran, which ends the command quietly; otherwise it holds a failure
    // or the number for the summary.
    std::optional<ResultOf<int>> written;
    parts.work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        // Only the export of changed sounds needs the backup; the full one reads the bank alone.
        written = chosen->ticked ? exportChangedSounds(bank, backupBase, workPrompter, folder,
                                                       progress, loopChunks)
                                 : exportAll(bank, workPrompter, folder, progress, loopChunks);
    });
    if (!written)
        return;
    parts.prompter.showFailure(*written);
    if (written->ok())
        parts.prompter.showMessage(MessageIcon::Information, exportAllSummary(**written, folder));
}

void BatchCommands::importFolderSounds() {
    const auto folder =
        parts.chooser.chooseFolder(u"Import Folder"_s, importFolderChooser.folder());
    if (!folder)
        return;
    importFolderChooser.chosen(*folder + u'/');
    const ResultOf<FolderPlan> imported = parts.work.inBackground<ResultOf<FolderPlan>>(
        [&](SoundBank &bank, ChangeSession &session, Prompter &workPrompter) {
            return importFolder(
                bank, session, workPrompter, *folder,
                descriptionFilesOf(bank, parts.programFolder, parts.descriptionFolder));
        });
    // inBackground() reports nothing but a cancel, so the failure is shown here.
    parts.prompter.showFailure(imported);
    if (!imported)
        return;
    // Another program may have changed the bank first, so every row is read again.
    ChangeOutcome everyRow;
    everyRow.reread = true;
    soundsChanged(everyRow);
    parts.prompter.showMessage(MessageIcon::Information, folderImportSummary(*imported));
}

void BatchCommands::removeModSounds() {
    // Shares its remembered folder with Import Folder, so a mod just imported is offered first for
    // removal.
    const auto folder = parts.chooser.chooseFolder(u"Remove Mod"_s, importFolderChooser.folder());
    if (!folder)
        return;
    importFolderChooser.chosen(*folder + u'/');
    parts.playback.stopSound();
    const ResultOf<ChangeOutcome> removed = parts.work.inBackground<ResultOf<ChangeOutcome>>(
        [&](SoundBank &bank, ChangeSession &session, Prompter &workPrompter) {
            return removeMod(bank, session, workPrompter, *folder);
        });
    // change() would show the notes and the failure; inBackground() leaves both to its caller.
    if (removed)
        parts.prompter.showNotes(removed->notes);
    parts.prompter.showFailure(removed);
    // Called after a failure as well, since the session's bank has been replaced by the worked-on
    // copy either way.
    soundsChanged(removed);
}

void BatchCommands::checkBank() {
    const SoundBank &bank = parts.state.session.bank;
    // The namespace is spelled out because inside this method the plain name means the member
    // function.
    CheckDialog dialog(sondrel::checkBank(bank), bank.sdtTitle, parts.window);
    // The signal arrives while exec() runs, so the dialog and this object are both still alive.
    QObject::connect(&dialog, &CheckDialog::soundChosen, &parts.list, [this](int sound) {
        // Revealed first, because a sound hidden by the filter has to be in view before it is
        // selected.
        parts.filter.reveal(sound);
        parts.list.selectSound(sound);
    });
    dialog.exec();
}

} // namespace sondrel
