/*
 * Reorders all the model's rows, filtered away or not, by the clicked column and then scrolls to
 * the selection, which may have moved out of view. The last column and direction are kept between
 * calls, so sortBy() can tell a repeated click from a new one, and forget() must run when another
 * bank's rows arrive.
 */
#include "ui/list_sort.h"

#include "bank/row_order.h"
#include "bank/row_texts.h"
#include "bank/sound_bank.h"
#include "ui/backup_marks.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"

#include <QHeaderView>

#include <algorithm>

namespace sondrel {

ListSort::ListSort(const SoundBank &bank, SoundListModel &model, SoundListView &list,
                   const BackupMarks &marks)
    : bank(bank), model(model), list(list), marks(marks) {}

void ListSort::sortBy(int clicked) {
    if (!bank.isOpen())
        return;
    // A new column starts ascending and a repeated one turns round: clicks on 3, 3, 5 give
    // ascending, descending, ascending.
    ascending = clicked != column || !ascending;
    column = clicked;
    model.reorder(
        column - 1 == MarkColumn
            ? rowsMarkedFirst(marks.marks(), model.allRows(), ascending)
            : sortedRows(bank, model.allRows(), static_cast<Column>(column - 1), ascending));
    list.header()->setSortIndicatorShown(true);
    list.header()->setSortIndicator(column - 1,
                                    ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The rows moved under the selection: bring it back into view.
    const QModelIndex current = list.currentIndex();
    if (current.isValid() && list.selectionModel()->isRowSelected(current.row()))
        list.scrollTo(current);
    else if (const QModelIndexList selected = list.selectedRows(); !selected.isEmpty())
        list.scrollTo(*std::min_element(selected.begin(), selected.end()));
}

void ListSort::forget() {
    column = 0;
    list.header()->setSortIndicatorShown(false);
}

} // namespace sondrel
