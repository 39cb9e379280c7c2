/*
 * Presents a sound bank as table rows, with one list of all sounds in sorted order and another of
 * the rows now shown. While a filter is on, a flag per sound remembers which ones it kept, so a
 * new order can be applied without running the filter again. Filtering and sorting are worked out
 * by the caller, who hands in sound indexes. Marks sit in a column of their own and are refreshed
 * apart from the bank's fields.
 */
#include "ui/sound_list_model.h"

#include "backup/sound_marks.h"
#include "bank/row_texts.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace sondrel {

SoundListModel::SoundListModel(SoundBank &bank, QIcon rowIcon, QObject *parent)
    : QAbstractTableModel(parent), bank(bank), rowIcon(std::move(rowIcon)) {
    showAll();
}

// Goes back to index order and drops the filter. It sends no signals, so once a view is attached
// it has to run inside a model reset.
void SoundListModel::showAll() {
    all.resize(bank.records.size());
    std::iota(all.begin(), all.end(), 0);
    order = all;
    shownSounds.clear();
    filtered = false;
}

void SoundListModel::replaceBank(SoundBank next) {
    beginResetModel();
    bank = std::move(next);
    showAll();
    endResetModel();
}

// When isFiltered is false the list passed in is ignored and all sounds return in their last
// sorted order. Otherwise each entry must be a valid sound index, as it is used to set that
// sound's flag.
void SoundListModel::showRows(std::vector<int> shown, bool isFiltered) {
    beginResetModel();
    filtered = isFiltered;
    shownSounds.assign(filtered ? all.size() : 0, false);
    if (filtered)
        for (const int sound : shown)
            shownSounds[sound] = true;
    order = filtered ? std::move(shown) : all;
    endResetModel();
}

int SoundListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order.size());
}

int SoundListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount + 1;
}

void SoundListModel::setMarks(const SoundMarks *shown) {
    marks = shown;
    marksChanged();
}

void SoundListModel::marksChanged() {
    // Only marks shown or taken away change a cell: a change of the whole column costs the view a
    // pass over every row, which a bank without differences from its backup need not pay.
    const bool marked = marks && !marks->all().empty();
    if (!order.empty() && (marked || showsMarks))
        emit dataChanged(index(0, MarkColumn), index(rowCount() - 1, MarkColumn));
    // Remembering the last state gives one more refresh when the marks go away, which clears the
    // old cells. Further calls without marks then cost nothing.
    showsMarks = marked;
}

QVariant SoundListModel::markData(int soundIndex, int role) const {
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    const SoundDifference *difference = marks ? marks->find(soundIndex) : nullptr;
    if (!difference)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return markText(*difference);
    case Qt::ToolTipRole:
        return markToolTip(*difference);
    default:
        return {};
    }
}

QVariant SoundListModel::data(const QModelIndex &index, int role) const {
    // Rejects rows and columns out of range as well as invalid indexes, so the lookups in order
    // below stay within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (index.column() == MarkColumn)
        return markData(order[index.row()], role);
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(bank, order[index.row()], column, format);
    case Qt::DecorationRole:
        return column == Column::Description ? QVariant(rowIcon) : QVariant();
    case Qt::TextAlignmentRole:
        return alignmentOf(column);
    default:
        return {};
    }
}

QVariant SoundListModel::alignmentOf(Column column) {
    // Numbers line up at their last digit, and their headers with them.
    if (column == Column::Description || column == Column::Channels)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
}

QVariant SoundListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section > MarkColumn)
        return {};
    // The mark column has no title, only a tooltip, and leaving here keeps its number away from
    // the list of headers.
    if (section == MarkColumn)
        return role == Qt::ToolTipRole ? QVariant(markColumnToolTip()) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(static_cast<Column>(section));
    if (role != Qt::DisplayRole)
        return {};
    return columnHeaders().at(section);
}

// Expects every sound exactly once, hidden ones included, because the list replaces all and its
// size bounds the row table. With sounds 1 and 4 shown, the new order 2, 0, 4, 1, 3 gives the rows
// 4, 1.
void SoundListModel::reorder(std::vector<int> newOrder) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    all = std::move(newOrder);
    std::vector<int> shown;
    if (filtered) {
        shown.reserve(order.size());
        for (const int sound : all)
            if (shownSounds[sound])
                shown.push_back(sound);
    } else {
        shown = all;
    }
    // Maps each shown sound to its new row. Hidden sounds keep a meaningless 0, which is not read
    // because persistent indexes point only at shown rows.
    std::vector<int> rowOfSound(all.size());
    for (std::size_t row = 0; row < shown.size(); ++row)
        rowOfSound[shown[row]] = static_cast<int>(row);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Goes from old row to sound to new row, so it must run before order is replaced. In the
    // example above, an index on row 0 held sound 1 and moves to row 1.
    for (const QModelIndex &index : before)
        after.append(this->index(rowOfSound[order[index.row()]], index.column()));
    order = std::move(shown);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Searches the shown rows, since a sound's row depends on the sort and the filter. A sound that is
// filtered out has no cell to refresh.
void SoundListModel::soundChanged(int soundIndex) {
    const auto at = std::find(order.begin(), order.end(), soundIndex);
    if (at == order.end())
        return;
    const int row = static_cast<int>(at - order.begin());
    // Stops before the last column, whose marks are announced by marksChanged.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void SoundListModel::allChanged() {
    // Another program may have left a different number of sounds.
    if (all.size() != bank.records.size()) {
        // A reset is needed because dataChanged cannot announce added or removed rows. It also
        // gives up the sort and the filter, whose lists were made for the old number of sounds.
        beginResetModel();
        showAll();
        endResetModel();
    } else if (!order.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }
}

Qt::ItemFlags SoundListModel::flags(const QModelIndex &index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

} // namespace sondrel
