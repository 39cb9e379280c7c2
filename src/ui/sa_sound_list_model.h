#pragma once

#include "backup/sound_marks.h"
#include "bank/row_texts.h"
#include "bank/san_andreas/sa_folder.h"
#include "bank/san_andreas/sa_texts.h"
#include "bank/sound_filter.h"

#include <QAbstractTableModel>

#include <vector>

namespace sondrel {

// The column after the bank's fields that marks the sounds differing from the backup.
constexpr int SaMarkColumn = SaColumnCount;

// The sounds of one San Andreas bank, one row per sound in display order; cells computed when
// asked for. A sort reorders the rows once, numbers by value (marked sounds first or last), equal
// keys keeping their order.
class SaSoundListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the bank's sounds in index order; nothing for none. The bank stays the caller's.
    void showBank(const SaBank *bank);
    const SaBank *bank() const { return shown; }
    // The sound index shown in a row.
    int soundIndexAt(int row) const { return order[row]; }
    // Shows only the sounds the filter keeps, in display order.
    void setFilter(const SoundFilter &filter);
    // The marks of the bank's sounds, none for none; they stay the caller's. The rows are made
    // again when the filter keeps the changed sounds.
    void setMarks(const SoundMarks *marks);
    bool filtersChanged() const { return filter.usesChanged(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Rows are dragged out as files.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void applyFilter();

    const SaBank *shown = nullptr;
    const SoundMarks *marks = nullptr;
    std::vector<int> all; // every sound, in display order
    std::vector<int> order;
    SoundFilter filter{QString()};
    NumberFormat format;
};

} // namespace sondrel
