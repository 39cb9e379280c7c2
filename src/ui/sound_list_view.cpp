/*
 * Keeps the list's selection and current row in terms of sound indexes, while Qt's selection model
 * works in rows. Going out, selected ranges become row indexes and then sounds through the model's
 * display order; coming in, wanted sounds are looked up in that order and selected as rows. A
 * change of filter goes through both, since the model drops the selection when its rows change.
 * Mouse and key handlers turn input into signals and leave acting on them to the receivers. The
 * model has to be set first, because the methods that read it do so without a null check.
 */
#include "ui/sound_list_view.h"

#include "bank/row_texts.h"
#include "ui/full_text_tooltip_delegate.h"
#include "ui/sound_list_model.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace sondrel {

SoundListView::SoundListView(QWidget *parent) : DragDropListView(parent) {
    setObjectName(QStringLiteral("lvwSounds"));
    setRootIsDecorated(false);
    // Lets Qt take one row's height for them all instead of measuring each, so no row may be
    // taller than the rest.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // selectedRows reads only the top and bottom of a range, which is right only while whole rows
    // are selected.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new FullTextToolTipDelegate(this));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
}

void SoundListView::setSoundModel(SoundListModel *model) {
    sounds = model;
    setModel(model);
}

int SoundListView::soundAt(int row) const {
    return sounds->soundIndexAt(row);
}

// Ranges come in the order they were selected, not in list order. Flagging rows first and
// collecting them afterwards sorts them and drops duplicates: ranges 7-7 and 2-3 give rows 2, 3,
// 7.
QModelIndexList SoundListView::selectedRows() const {
    // Rows are selected whole, so every range spans the row.
    std::vector<bool> selected(sounds->rowCount(), false);
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = std::max(range.top(), 0);
             row <= range.bottom() && row < int(selected.size()); ++row)
            selected[row] = true;
    QModelIndexList rows;
    for (int row = 0; row < int(selected.size()); ++row)
        if (selected[row])
            rows.append(sounds->index(row, 0));
    return rows;
}

int SoundListView::selectedCount() const {
    return static_cast<int>(selectedRows().size());
}

std::vector<int> SoundListView::selectedSounds() const {
    const QModelIndexList rows = selectedRows();
    std::vector<int> selected;
    selected.reserve(rows.size());
    for (const QModelIndex &row : rows)
        selected.push_back(soundAt(row.row()));
    return selected;
}

int SoundListView::firstSelectedSound() const {
    const std::vector<int> selected = selectedSounds();
    return selected.empty() ? -1 : selected.front();
}

int SoundListView::currentSound() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? soundAt(current.row()) : -1;
}

// A sound hidden by the filter has no row; the selection and the current row then stay as they
// were.
void SoundListView::selectSound(int sound) {
    const std::vector<int> &order = sounds->rows();
    const auto row = std::find(order.begin(), order.end(), sound);
    if (row == order.end())
        return;
    const QModelIndex index = sounds->index(int(row - order.begin()), 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

// Wanted sounds become flags by sound index, so each row is tested without a search. With rows
// showing sounds 4, 2, 7, 1 and 2 and 7 wanted, the flags grow to 8 entries and rows 1 to 2 become
// a single range. Wanted sounds that are not shown are passed over.
void SoundListView::selectSounds(const std::vector<int> &wanted) {
    std::vector<bool> isWanted;
    for (const int sound : wanted) {
        if (sound >= int(isWanted.size()))
            isWanted.resize(sound + 1, false);
        isWanted[sound] = true;
    }
    // Runs of rows, so a selection of every row is one range.
    QItemSelection selection;
    const std::vector<int> &order = sounds->rows();
    const int lastColumn = sounds->columnCount() - 1;
    for (int row = 0; row < int(order.size());) {
        // The flags reach only to the highest wanted index, so a shown sound beyond it must be
        // caught before the lookup.
        const auto selected = [&](int r) {
            return std::size_t(order[r]) < isWanted.size() && isWanted[order[r]];
        };
        if (!selected(row)) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < int(order.size()) && selected(row))
            ++row;
        // The inner loop stopped one row past the run, hence row - 1. The range spans the first to
        // the last column, as whole-row selection needs.
        selection.select(sounds->index(first, 0), sounds->index(row - 1, lastColumn));
    }
    // One call replaces the old selection, so listeners hear of one change; with nothing wanted it
    // just clears.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void SoundListView::showRows(std::vector<int> shown, bool filtered) {
    // Both are read before the model changes: its rows are about to be renumbered and the views
    // lose their selection, so only sound indexes still mean the same afterwards.
    const std::vector<int> selected = selectedSounds();
    const int current = currentSound();
    sounds->showRows(std::move(shown), filtered);
    selectSounds(selected);
    const std::vector<int> &order = sounds->rows();
    const auto row = std::find(order.begin(), order.end(), current);
    if (row == order.end())
        return;
    const QModelIndex index = sounds->index(int(row - order.begin()), 0);
    // NoUpdate moves the current row alone; a selecting flag here would undo the selection just
    // restored.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

void SoundListView::invertSelection() {
    const int rows = sounds->rowCount();
    // Without rows there are no valid corner indexes to build the range from.
    if (rows == 0)
        return;
    const QItemSelection all(sounds->index(0, 0),
                             sounds->index(rows - 1, sounds->columnCount() - 1));
    selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// The base class handles the release first, so the pop-up is asked for once its own work on the
// click is done.
void SoundListView::mouseReleaseEvent(QMouseEvent *event) {
    DragDropListView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit popupRequested(event->globalPosition().toPoint());
}

// keepsEscape may be unset, and calling an empty std::function throws, so it is tested before the
// call. When it is unset or answers false, Esc goes on to the base class and can still trigger a
// shortcut.
bool SoundListView::event(QEvent *event) {
    // Accepting the override turns the shortcut's key into a key press of the list.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && keepsEscape && keepsEscape()) {
        event->accept();
        return true;
    }
    return DragDropListView::event(event);
}

// Without a current row visualRect gives an invalid rectangle, and the pop-up opens at the
// viewport's top left corner.
QPoint SoundListView::popupPosition() const {
    const QRect row = visualRect(currentIndex());
    return viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0));
}

// Only the keyboard's request opens the pop-up here, as the right button does so on release;
// answering both would open it twice. Accepting the event in either case keeps it from reaching
// the parent widget.
void SoundListView::contextMenuEvent(QContextMenuEvent *event) {
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit popupRequested(popupPosition());
    event->accept();
}

void SoundListView::keyPressEvent(QKeyEvent *event) {
    const auto key = event->key();
    // Enter on the number pad carries the keypad modifier, which would otherwise make it differ
    // from a plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (currentIndex().isValid())
            emit enterPressed();
        event->accept();
        return;
    }
    // Reaches the list only while an external edit holds Esc; otherwise it stops playing.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        emit escapePressed();
        event->accept();
        return;
    }
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        emit popupRequested(popupPosition());
        event->accept();
        return;
    }
    // The index is persistent so that it follows its row if handling the key changes the model.
    // The signal is then sent only for a real move, not for a key that leaves the current row in
    // place, such as Up on the first row.
    const QPersistentModelIndex before = currentIndex();
    DragDropListView::keyPressEvent(event);
    if (currentIndex().isValid() && QModelIndex(before) != currentIndex())
        emit currentMovedByKeyboard(currentIndex());
}

} // namespace sondrel
