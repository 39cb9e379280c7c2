#pragma once

#include "bank/row_texts.h"
#include "bank/sound_bank.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace sondrel {

class SoundMarks;

// The narrow column marking what differs from the backup, after the columns of the rows' texts;
// the list shows it first.
constexpr int MarkColumn = ColumnCount;

// The sound list: one row per shown sound in display order, cells computed when asked for. The
// display order covers every sound; a filter shows some of them, in that order.
class SoundListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // bank is the owner's, which changes it only through replaceBank.
    SoundListModel(SoundBank &bank, QIcon rowIcon, QObject *parent = nullptr);

    // Puts next in place of the bank and shows all its rows in index order. Views let go of the
    // old rows before the old bank goes.
    void replaceBank(SoundBank next);
    // The sound index shown in a row.
    int soundIndexAt(int row) const { return order[row]; }
    // The rows shown, and every sound in display order whether it is shown or not.
    const std::vector<int> &rows() const { return order; }
    const std::vector<int> &allRows() const { return all; }
    // Puts every sound in a new order, keeping the selection on the same sounds.
    void reorder(std::vector<int> newOrder);
    // Shows only these sounds (in display order), or every sound when filtered is false. Views
    // lose their selection.
    void showRows(std::vector<int> shown, bool filtered);
    // Whether a filter hides sounds or could.
    bool isFiltered() const { return filtered; }

    // Redraws the row of a sound whose record changed.
    void soundChanged(int soundIndex);
    // Redraws every row, for records read again.
    void allChanged();
    // The marks of what differs from the backup, the owner's; none for no marks.
    void setMarks(const SoundMarks *marks);
    // Redraws the marks.
    void marksChanged();

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    static QVariant alignmentOf(Column column);
    QVariant markData(int soundIndex, int role) const;
    void showAll();

    SoundBank &bank;
    QIcon rowIcon;
    NumberFormat format;
    std::vector<int> all;
    std::vector<int> order;
    // By sound index, while filtered.
    std::vector<bool> shownSounds;
    bool filtered = false;
    const SoundMarks *marks = nullptr;
    bool showsMarks = false; // whether any sound was marked at the last change of the marks
};

} // namespace sondrel
