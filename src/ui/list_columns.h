#pragma once

#include "bank/sound_bank.h"
#include "settings/column_layout.h"

#include <QObject>

namespace sondrel {

class SoundListView;

// The sound list's columns: widths fitted to the open bank's texts unless the user set them, and
// the user's widths and order kept between runs.
class ListColumns : public QObject {
    Q_OBJECT

public:
    // Reads the stored widths and order and applies the order.
    ListColumns(SoundListView &list, const SoundBank &bank);

    // Fits every shown column the user has not sized to the bank's widest texts; Description gets
    // what the others leave, but no less than its smallest readable width while the list has room.
    void fit();
    // The width every shown column needs as fitted, Description at its smallest readable width.
    int widthShowingAll() const;
    // Widens the columns the user has not sized to show a changed sound whole.
    void widenFor(int index);
    // Saves the user's widths and the order of the columns.
    void store();
    // Shows or hides the narrow first column of marks on what differs from the backup.
    void showMarks(bool shown);

private:
    void setWidthFitted(int column, int width);
    void resized(int column, int newWidth);
    void fitDescription();
    // The marks stay first, wherever the user drags the others.
    void keepMarksFirst();
    bool eventFilter(QObject *watched, QEvent *event) override;

    SoundListView &list;
    const SoundBank &bank;
    ColumnLayout layout;
    // Room for a name of 30 of the descriptions' widest characters.
    int descriptionMinimum = 0;
    // Set while the program sizes columns, so only the user's drags count as the user's widths.
    bool fitting = false;
};

} // namespace sondrel
