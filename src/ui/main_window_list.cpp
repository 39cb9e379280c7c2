// The main window's sound list: selection, command state, sorting, clicks and the status panels.
#include "ui/main_window.h"

#include "bank/record_fields.h"
#include "bank/row_order.h"
#include "bank/row_texts.h"
#include "bank/status_texts.h"
#include "settings/settings_keys.h"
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
    const int value = SettingsStore().getNumber(Settings::Options, Settings::DoubleClick, 1);
    return value >= 0 && value <= 3 ? static_cast<DoubleClickAction>(value)
                                    : DoubleClickAction::Nothing;
}

const char *doubleClickCommand(DoubleClickAction action) {
    switch (action) {
    case DoubleClickAction::OpenSound:
        return "mnuSoundOpen";
    case DoubleClickAction::PlaySound:
        return "mnuSoundPlay";
    case DoubleClickAction::PlayLoop:
        return "mnuSoundPlayLoop";
    default:
        return nullptr;
    }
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
    return {commands[u"mnuPlayAutoPlay"_s]->isChecked(), commands[u"mnuPlayRandom"_s]->isChecked(),
            commands[u"mnuPlaySynchronous"_s]->isChecked(),
            commands[u"mnuPlayCutOff"_s]->isChecked()};
}

void MainWindow::Play() {
    playback.Play(currentSound(), playSwitches());
}

void MainWindow::PlayLoop() {
    playback.PlayLoop(currentSound(), playSwitches());
}

void MainWindow::SelectAll() {
    list->selectAll();
}

void MainWindow::InvertSelection() {
    if (model->rowCount() == 0)
        return;
    const QItemSelection all(model->index(0, 0),
                             model->index(model->rowCount() - 1, ColumnCount - 1));
    list->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void MainWindow::SortByColumn(int column) {
    if (!appState.bank.isOpen())
        return;
    const bool ascending = column != SortColumn || !sortedAscending;
    model->reorder(
        SortedRows(appState.bank, model->rows(), static_cast<Column>(column - 1), ascending));
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column - 1,
                                     ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    SortColumn = column;
    sortedAscending = ascending;
}

void MainWindow::ListItemClick(const QModelIndex &index) {
    UpdateCommandState();
    if (commands[u"mnuPlayAutoPlay"_s]->isChecked() && CountSelected() == 1 &&
        list->selectionModel()->isRowSelected(index.row()) &&
        index.row() == list->currentIndex().row())
        Play();
}

void MainWindow::ListDoubleClick() {
    const char *command = doubleClickCommand(doubleClickSetting());
    if (command && commands[QLatin1StringView(command)]->isEnabled())
        commands[QLatin1StringView(command)]->trigger();
}

void MainWindow::ListPopup(const QPoint &globalPosition) {
    if (CountSelected() == 0) {
        commands.menus[u"mnuPlay"_s]->exec(globalPosition);
        return;
    }
    QMenu *sound = commands.menus[u"mnuSound"_s];
    const char *command = doubleClickCommand(doubleClickSetting());
    sound->setDefaultAction(command ? commands[QLatin1StringView(command)] : nullptr);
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
    if (!appState.bank.isOpen())
        return;
    // One look at the selection serves all three: it costs a pass over every row.
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    const int count = static_cast<int>(selected.size());
    panels[0]->setText(SelectionPanelText(model->rowCount(), count));
    UpdateTotalSize(selected);
    const SoundCommandState state =
        CommandStateFor(count, appState.bank.kind, appState.ExternalEditing);
    setCommandsEnabled({"mnuSoundPlay", "mnuSoundPlayLoop"}, state.play);
    setCommandsEnabled({"mnuSoundExport"}, state.exportSound);
    setCommandsEnabled({"mnuSoundImport", "mnuSoundOpen"}, state.importSound);
    setCommandsEnabled({"mnuSoundClear", "mnuSoundPitch"}, state.clear);
    setCommandsEnabled({"mnuSoundVariation"}, state.variation);
    setCommandsEnabled({"mnuSoundLoopPos"}, state.loopPoints);
    setCommandsEnabled({"mnuSoundRestore"}, state.restore);
}

void MainWindow::UpdateTotalSize() {
    UpdateTotalSize(list->selectionModel()->selectedRows());
}

void MainWindow::UpdateTotalSize(const QModelIndexList &selected) {
    qint64 total = 0;
    if (selected.isEmpty()) {
        total = QFileInfo(appState.bank.rawPath).size();
    } else {
        for (const QModelIndex &row : selected)
            total += ReadField(appState.bank.records[model->soundIndexAt(row.row())],
                               appState.bank.kind, RecordField::Length);
    }
    panels[1]->setText(TotalSizeText(total, NumberFormat()));
}

void MainWindow::UpdateLimitStatus() {
    const SoundBank &bank = appState.bank;
    panels[2]->setText(
        LimitStatusText(bank.kind, bank.sdtTitle, QFileInfo(bank.rawPath).size(), NumberFormat()));
}

} // namespace sondrel
