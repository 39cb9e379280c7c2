/*
 * Picks, for each shown column of a bank, the cell texts with the smallest and the largest sort
 * key, so that a width can be judged from two texts at most.
 */
#include "bank/column_widths.h"

#include "bank/row_order.h"

namespace sondrel {

std::array<QStringList, ColumnCount> widestCellTexts(const SoundBank &bank,
                                                     const NumberFormat &format) {
    std::array<QStringList, ColumnCount> widest;
    if (bank.count() == 0)
        return widest;
    // Column 0 is passed over, so its list stays empty, as do those of hidden columns.
    for (int c = 1; c < ColumnCount; ++c) {
        const auto column = static_cast<Column>(c);
        if (!isColumnShown(bank.kind, column))
            continue;
        int smallest = 0;
        int largest = 0;
        int64_t low = numericSortKey(bank, 0, column);
        int64_t high = low;
        // Equal keys keep the earlier row. If all are equal, both indexes stay 0 and the column
        // gets one text.
        for (int i = 1; i < bank.count(); ++i) {
            const int64_t key = numericSortKey(bank, i, column);
            if (key < low) {
                low = key;
                smallest = i;
            } else if (key > high) {
                high = key;
                largest = i;
            }
        }
        widest[c] = QStringList{cellText(bank, smallest, column, format)};
        if (largest != smallest)
            widest[c].append(cellText(bank, largest, column, format));
    }
    return widest;
}

} // namespace sondrel
