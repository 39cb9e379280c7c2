// The main window's sound list: selection, command state, sorting, clicks and the status panels.
#include "ui/main_window.h"

#include "bank/row_order.h"
#include "bank/row_texts.h"
#include "bank/status_texts.h"
#include "settings/settings_store.h"
#include "ui/command_state.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// What a double click does, and which pop-up item is the default.
enum class DoubleClickAction { Nothing = 0, OpenSound = 1, PlaySound = 2, PlayLoop = 3 };

DoubleClickAction doubleClickSetting() {
    // Text that is not a number reads as the default; numbers out of range do nothing.
    const int value = SettingsStore().getNumber(settings::DoubleClick);
    return value >= 0 && value <= 3 ? static_cast<DoubleClickAction>(value)
                                    : DoubleClickAction::Nothing;
}

QAction *doubleClickCommand(const Commands &commands, DoubleClickAction action) {
    switch (action) {
    case DoubleClickAction::OpenSound:
        return commands.mnuSoundOpen;
    case DoubleClickAction::PlaySound:
        return commands.mnuSoundPlay;
    case DoubleClickAction::PlayLoop:
        return commands.mnuSoundPlayLoop;
    case DoubleClickAction::Nothing:
        break;
    }
    return nullptr;
}

} // namespace

int MainWindow::CountSelected() const {
    return static_cast<int>(list->selectionModel()->selectedRows().size());
}

int MainWindow::currentSound() const {
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? model->soundIndexAt(current.row()) : -1;
}

PlaySwitches MainWindow::playSwitches() const {
    return {actions.mnuPlayAutoPlay->isChecked(), actions.mnuPlayRandom->isChecked(),
            actions.mnuPlaySynchronous->isChecked(), actions.mnuPlayCutOff->isChecked()};
}

void MainWindow::playCurrentSound() {
    playback.Play(currentSound(), playSwitches());
}

void MainWindow::loopCurrentSound() {
    playback.PlayLoop(currentSound(), playSwitches());
}

void MainWindow::selectAll() {
    list->selectAll();
}

void MainWindow::invertSelection() {
    if (model->rowCount() == 0)
        return;
    const QItemSelection all(model->index(0, 0),
                             model->index(model->rowCount() - 1, ColumnCount - 1));
    list->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void MainWindow::sortByColumn(int column) {
    if (!appState.session.bank.isOpen())
        return;
    const bool ascending = column != SortColumn || !sortedAscending;
    model->reorder(sortedRows(appState.session.bank, model->rows(), static_cast<Column>(column - 1),
                              ascending));
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column - 1,
                                     ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    SortColumn = column;
    sortedAscending = ascending;
    makeRoomForSortArrow(column - 1);
    // The rows moved under the selection: bring it back into view.
    const QModelIndex current = list->currentIndex();
    if (current.isValid() && list->selectionModel()->isRowSelected(current.row()))
        list->scrollTo(current);
    else if (const QModelIndexList selected = list->selectionModel()->selectedRows();
             !selected.isEmpty())
        list->scrollTo(*std::min_element(selected.begin(), selected.end()));
}

void MainWindow::listItemClick(const QModelIndex &index) {
    UpdateCommandState();
    if (actions.mnuPlayAutoPlay->isChecked() && CountSelected() == 1 &&
        list->selectionModel()->isRowSelected(index.row()) &&
        index.row() == list->currentIndex().row()) {
        if (const auto hold = appState.session.tryHold())
            playCurrentSound();
    }
}

void MainWindow::ListDoubleClick() {
    QAction *command = doubleClickCommand(actions, doubleClickSetting());
    if (command && command->isEnabled())
        command->trigger();
}

void MainWindow::listPopup(const QPoint &globalPosition) {
    if (CountSelected() == 0) {
        actions.mnuPlay->exec(globalPosition);
        return;
    }
    QMenu *sound = actions.mnuSound;
    sound->setDefaultAction(doubleClickCommand(actions, doubleClickSetting()));
    sound->exec(globalPosition);
    sound->setDefaultAction(nullptr);
}

std::vector<int> MainWindow::selectedSounds() const {
    QModelIndexList rows = list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<int> sounds;
    sounds.reserve(rows.size());
    for (const QModelIndex &row : rows)
        sounds.push_back(model->soundIndexAt(row.row()));
    return sounds;
}

int MainWindow::FirstSelectedItem() const {
    const std::vector<int> sounds = selectedSounds();
    return sounds.empty() ? -1 : sounds.front();
}

void MainWindow::UpdateCommandState() {
    // While work holds the bank, every command waits for it; the rules below then say which fit.
    const bool busy = appState.session.busy();
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(!busy);
    if (busy)
        return;
    const Commands &c = actions;
    const bool open = appState.session.bank.isOpen();
    // One look at the selection serves the panels and the commands: it costs a pass over every row.
    const QModelIndexList selected =
        open ? list->selectionModel()->selectedRows() : QModelIndexList();
    const int count = static_cast<int>(selected.size());
    if (open) {
        panels[0]->setText(selectionPanelText(model->rowCount(), count));
        UpdateTotalSize(selected);
    }
    const SoundCommandState sound =
        commandStateFor(count, appState.session.bank.kind, appState.ExternalEditing);

    // An edit in progress keeps its bank open and unchanged.
    const bool editing = appState.ExternalEditing;
    c.mnuFileOpen->setEnabled(!editing);
    c.mnuFileClose->setEnabled(open && !editing);
    c.mnuFileExportAll->setEnabled(open);
    c.mnuFileImportFolder->setEnabled(open && !appState.ExternalEditing);
    c.mnuEditSelectAll->setEnabled(open);
    c.mnuEditInvert->setEnabled(open);
    c.mnuSoundPlay->setEnabled(sound.play);
    c.mnuSoundPlayLoop->setEnabled(sound.play);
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
}

void MainWindow::UpdateTotalSize() {
    UpdateTotalSize(list->selectionModel()->selectedRows());
}

void MainWindow::UpdateTotalSize(const QModelIndexList &selected) {
    qint64 total = 0;
    if (selected.isEmpty()) {
        total = QFileInfo(appState.session.bank.rawPath).size();
    } else {
        for (const QModelIndex &row : selected)
            total += readField(appState.session.bank.records[model->soundIndexAt(row.row())],
                               appState.session.bank.kind, RecordField::Length);
    }
    panels[1]->setText(totalSizeText(total, NumberFormat()));
}

void MainWindow::UpdateLimitStatus() {
    // While an editor is watched the panel says how to stop it.
    if (externalEdit.watching()) {
        panels[2]->setText(ExternalEdit::statusText());
        return;
    }
    const SoundBank &bank = appState.session.bank;
    panels[2]->setText(
        limitStatusText(bank.kind, bank.sdtTitle, QFileInfo(bank.rawPath).size(), NumberFormat()));
}

} // namespace sondrel
