// The main window's sound list: selection, command state, clicks and the status panels.
#include "ui/main_window.h"

#include "store/history.h"
#include "store/sa_history.h"
#include "ui/backup_marks.h"
#include "ui/command_state.h"
#include "ui/list_filter.h"
#include "ui/play_commands.h"
#include "ui/sa_commands.h"
#include "ui/sa_folder_view.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"
#include "ui/waveform_panel.h"
#include "ui/waveform_view.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace sondrel {

// Keeps the menus, status panels and list rows in step with the selection and with changes to
// sounds. A click leads to updateCommandState, which decides what the actions allow and has
// updateHistoryCommands name the undo and redo steps. A finished change enters through
// soundsChanged instead, which updates the rows, then the marks, the filter and the panels. An
// open San Andreas folder supplies the history subject, takes over Select Changed and has the last
// word on command state.
void MainWindow::listItemClick(const QModelIndex &index) {
    updateCommandState();
    // Auto Play needs the clicked row to be both the single selected row and the current one. A
    // Ctrl+click that deselects row 5 and leaves row 3 selected passes the count test but fails
    // isRowSelected, so nothing plays.
    if (actions.mnuPlayAutoPlay->isChecked() && list->selectedCount() == 1 &&
        list->selectionModel()->isRowSelected(index.row()) &&
        index.row() == list->currentIndex().row()) {
        // A click does not come through connectBankCommand, so it takes the hold itself; if the
        // bank is already held, nothing plays.
        if (const auto hold = appState.session.tryHold())
            plays->play();
    }
}

void MainWindow::updateHistoryCommands() {
    const bool saOpen = saView && saView->isOpen();
    const bool open = appState.session.bank.isOpen() || saOpen;
    const HistorySubject subject =
        saOpen ? saHistorySubject(saView->folder()) : historySubjectOf(appState.session.bank);
    auto entries = open ? readHistory(subject)
                        : ResultOf<std::vector<HistoryEntry>>(std::vector<HistoryEntry>{});
    const std::vector<HistoryEntry> none;
    // A history that cannot be read counts as empty, which leaves Undo and Redo disabled. The
    // empty vector is a named local so that the reference stays valid for the rest of the method.
    const std::vector<HistoryEntry> &history = entries ? *entries : none;
    const auto show = [&](QAction *action, const QString &verb, bool redo) {
        const auto entry = redo ? redoableChange(history) : undoableChange(history);
        const QString refusal = open ? undoRefusal(subject, entry, redo) : QString();
        // A name's own ampersands are text, not access keys.
        QString name = entry ? entry->name : QString();
        // For an entry named Kick & Snare the menu text becomes U&ndo Kick && Snare, while the
        // tooltip drops the verb's access key and keeps the name as it is: Undo Kick & Snare.
        action->setText(entry ? verb + u' ' + name.replace(u'&', u"&&"_s) : verb);
        const QString plainVerb = QString(verb).remove(u'&');
        action->setToolTip(!refusal.isEmpty() ? refusal
                           : entry            ? plainVerb + u' ' + entry->name
                                              : plainVerb);
        // An entry alone is not enough: a refusal disables the action, and its reason is then the
        // tooltip.
        action->setEnabled(open && !appState.ExternalEditing && entry && refusal.isEmpty());
    };
    // R&un GTA2 has the u.
    show(actions.mnuEditUndo, u"U&ndo"_s, false);
    show(actions.mnuEditRedo, u"Re&do"_s, true);
    actions.mnuEditHistory->setEnabled(open && !appState.ExternalEditing);
}

void MainWindow::updateCommandState() {
    // While work holds the bank, every command waits for it; the rules below then say which fit.
    const bool busy = appState.session.busy();
    // Everything is enabled first, so an action without a rule below comes back after work ends.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(!busy);
    if (busy)
        return;
    const Commands &c = actions;
    const bool open = appState.session.bank.isOpen();
    // One look at the selection serves the panels and the commands: it costs a pass over every row.
    const QModelIndexList selected = open ? list->selectedRows() : QModelIndexList();
    const int count = static_cast<int>(selected.size());
    if (open)
        panels->showSelection(selected);
    // An empty base means there is no backup to compare with, which rules out Select Changed.
    const bool backupFound = !appState.session.changes.BankBackupBase.isEmpty();
    const SoundCommandState sound =
        commandStateFor(count, appState.session.bank.kind, appState.ExternalEditing);

    // An edit in progress keeps its bank open and unchanged.
    const bool editing = appState.ExternalEditing;
    c.mnuFileOpen->setEnabled(!editing);
    c.mnuFileClose->setEnabled(open && !editing);
    c.mnuFileExportAll->setEnabled(open);
    c.mnuFileCheck->setEnabled(open);
    c.mnuFileImportFolder->setEnabled(open && !appState.ExternalEditing);
    c.mnuFileRemoveMod->setEnabled(open && !appState.ExternalEditing);
    // Only a San Andreas folder has paks and headrooms.
    c.mnuFileCompact->setEnabled(false);
    c.mnuSoundHeadroom->setEnabled(false);
    updateHistoryCommands();
    c.mnuEditSelectAll->setEnabled(open);
    c.mnuEditInvert->setEnabled(open);
    c.mnuEditSelectChanged->setEnabled(open && backupFound);
    c.mnuSoundPlay->setEnabled(sound.play);
    c.mnuSoundPlayLoop->setEnabled(sound.play);
    plays->updateOriginal(open, sound.play, backupFound);
    c.mnuSoundDescribe->setEnabled(sound.play);
    c.mnuSoundExport->setEnabled(sound.exportSound);
    c.mnuSoundImport->setEnabled(sound.importSound);
    c.mnuSoundOpen->setEnabled(sound.importSound);
    c.mnuSoundClear->setEnabled(sound.clear);
    c.mnuSoundPitch->setEnabled(sound.clear);
    c.mnuSoundVariation->setEnabled(sound.variation);
    c.mnuSoundLoopPos->setEnabled(sound.loopPoints);
    c.mnuSoundRestore->setEnabled(sound.restore);
    // Restore All is offered for every game, GTA3 included, but not during an external edit.
    c.mnuSoundRestoreAll->setEnabled(open && !appState.ExternalEditing);
    c.mnuPlayCutOff->setEnabled(!c.mnuPlaySynchronous->isChecked());
    for (QAction *always :
         {c.mnuEditRunGTA, c.mnuEditRunGTA2, c.mnuEditOptions, c.mnuHelpReadme, c.mnuHelpAbout})
        always->setEnabled(true);
    // This comes last so that the folder's own rules can overrule those set above for a bank.
    if (saView && saView->isOpen())
        sa->updateCommandState();
}

void MainWindow::updateLimitStatus() {
    panels->showLimit(externalEdit->watching());
}

void MainWindow::soundsChanged(const ResultOf<ChangeOutcome> &outcome) {
    // A failed change has no outcome to read, so nothing is refreshed.
    if (!outcome)
        return;
    // Another program changed the bank first: every row may differ.
    if (outcome->reread)
        model->allChanged();
    // This runs after a reread too, because allChanged does not widen the columns for the new
    // texts.
    for (int index : outcome->changed) {
        model->soundChanged(index);
        columns->widenFor(index);
    }
    soundsRefreshed(outcome->changed, outcome->reread);
    panels->showSelection(list->selectedRows());
    updateLimitStatus();
}

void MainWindow::soundsRefreshed(const std::vector<int> &changed, bool all) {
    // The marks are brought up to date before the filter runs again. Unless every row may differ,
    // only the changed sounds are compared.
    if (all)
        marks->compareAll();
    else
        marks->compareSounds(changed);
    filter->apply();
}

void MainWindow::selectChanged() {
    if (saFolderOpen()) {
        sa->selectChanged();
        return;
    }
    // Without marks the vector stays empty, and selectSounds is given no sounds.
    std::vector<int> marked;
    for (const SoundDifference &difference : marks->marks().all())
        marked.push_back(difference.index);
    list->selectSounds(marked);
}

} // namespace sondrel
