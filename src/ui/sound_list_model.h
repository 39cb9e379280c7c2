#pragma once

#include "bank/row_texts.h"
#include "bank/sound_bank.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace sondrel {

// The sound list: one row per sound in display order, cells computed when asked for.
class SoundListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // bank is the owner's, which changes it only through replaceBank.
    SoundListModel(SoundBank &bank, QIcon rowIcon, QObject *parent = nullptr);

    // Puts next in place of the bank and shows its rows in index order. Views let go of the old
    // rows before the old bank goes.
    void replaceBank(SoundBank next);
    // The sound index shown in a row.
    int soundIndexAt(int row) const { return order[row]; }
    const std::vector<int> &rows() const { return order; }
    // Shows the rows in a new order, keeping the selection on the same sounds.
    void reorder(std::vector<int> newOrder);

    // Redraws the row of a sound whose record changed.
    void soundChanged(int soundIndex);
    // Redraws every row, for records read again.
    void allChanged();

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    static QVariant alignmentOf(Column column);

    SoundBank &bank;
    QIcon rowIcon;
    NumberFormat format;
    std::vector<int> order;
};

} // namespace sondrel
