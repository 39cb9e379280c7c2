/*
 * Feeds a table view from one bank through two lists of sound indexes: one holds all the sounds in
 * sorted order, the other the rows left by the filter. Showing a bank, filtering and sorting each
 * end in the same pass that makes the second list again from the first. Cells look up their sound
 * by row and format it on demand, so nothing of the bank is copied. The bank and the marks are
 * borrowed pointers and must outlive their use here.
 */
#include "ui/sa_sound_list_model.h"

#include "bank/san_andreas/sa_texts.h"

#include <algorithm>
#include <numeric>

namespace sondrel {

namespace {

// The mark column lies past the enumerators of SaColumn, so it is tested before the switch. A
// marked sound gets 0 and an unmarked one 1, which puts marked sounds first in an ascending sort.
int64_t sortKey(const SaBank &bank, int index, SaColumn column, const SoundMarks *marks) {
    if (int(column) == SaMarkColumn)
        return marks && marks->isMarked(index) ? 0 : 1;
    const SaSound &sound = bank.sounds[index];
    switch (column) {
    case SaColumn::Size:
        return sound.size;
    case SaColumn::SampleRate:
        return sound.sampleRate;
    case SaColumn::LoopStart:
        return sound.loopStart;
    case SaColumn::Headroom:
        return sound.headroom;
    case SaColumn::Index:
        break;
    }
    return index;
}

} // namespace

void SaSoundListModel::showBank(const SaBank *bank) {
    beginResetModel();
    shown = bank;
    // Without a bank the list becomes empty, so applyFilter never reaches through the null
    // pointer.
    all.resize(bank ? bank->sounds.size() : 0);
    std::iota(all.begin(), all.end(), 0);
    applyFilter();
    endResetModel();
}

void SaSoundListModel::setFilter(const SoundFilter &next) {
    beginResetModel();
    filter = next;
    applyFilter();
    endResetModel();
}

void SaSoundListModel::setMarks(const SoundMarks *next) {
    marks = next;
    // A filter of the changed sounds follows the marks.
    if (filter.usesChanged())
        setFilter(filter);
    else if (!order.empty())
        emit dataChanged(index(0, SaMarkColumn), index(rowCount() - 1, SaMarkColumn));
}

// Callers wrap this in a model reset or a layout change, because it replaces the rows without
// telling the view. The filter is given sound numbers from 1, so index 0 is matched as 1.
void SaSoundListModel::applyFilter() {
    order.clear();
    for (int index : all) {
        const SaSound &sound = shown->sounds[index];
        if (filter.matchesSound(index + 1, sound.sampleRate, sound.size, {},
                                marks && marks->isMarked(index)))
            order.push_back(index);
    }
}

int SaSoundListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(order.size());
}

int SaSoundListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : SaColumnCount + 1;
}

QVariant SaSoundListModel::data(const QModelIndex &index, int role) const {
    if (!shown || !index.isValid())
        return {};
    if (index.column() == SaMarkColumn) {
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignCenter);
        // Marks are looked up by sound index, not by row, so they stay right after a sort or a
        // filter.
        const SoundDifference *difference = marks ? marks->find(order[index.row()]) : nullptr;
        if (!difference)
            return {};
        if (role == Qt::DisplayRole)
            return markText(*difference);
        if (role == Qt::ToolTipRole)
            return markToolTip(*difference);
        return {};
    }
    if (role == Qt::DisplayRole)
        return saCellText(*shown, order[index.row()], static_cast<SaColumn>(index.column()),
                          format);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags SaSoundListModel::flags(const QModelIndex &index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QVariant SaSoundListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == SaMarkColumn)
        return role == Qt::ToolTipRole ? QVariant(markColumnToolTip()) : QVariant();
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return saColumnHeaders().value(section);
    return {};
}

void SaSoundListModel::sort(int column, Qt::SortOrder sortOrder) {
    if (!shown || column < 0 || column > SaMarkColumn)
        return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> soundsBefore;
    // A persistent index knows only its row, so its sound is noted while order still holds the old
    // rows.
    for (const QModelIndex &index : before)
        soundsBefore.push_back(order[index.row()]);
    const auto key = [&](int sound) {
        return sortKey(*shown, sound, static_cast<SaColumn>(column), marks);
    };
    // Sorts the hidden sounds too, so a later filter change shows them in the same order.
    // Descending swaps the operands instead of reversing the result, which keeps ties in place:
    // sizes 10, 20, 10 give sounds 0, 2, 1 ascending and 1, 0, 2 descending.
    std::stable_sort(all.begin(), all.end(), [&](int a, int b) {
        return sortOrder == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
    });
    applyFilter();
    // The selection and the current row stay on their sounds.
    std::vector<int> rowOf(shown->sounds.size());
    for (int row = 0; row < int(order.size()); ++row)
        rowOf[order[row]] = row;
    QModelIndexList after;
    for (int i = 0; i < int(before.size()); ++i)
        after.append(this->index(rowOf[soundsBefore[i]], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

} // namespace sondrel
