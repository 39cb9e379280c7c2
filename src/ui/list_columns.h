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

    // Fits every shown column the user has not sized to the bank's widest texts.
    void fit();
    // Widens the columns the user has not sized to show a changed sound whole.
    void widenFor(int index);
    // Saves the user's widths and the order of the columns.
    void store();

private:
    void setWidthFitted(int column, int width);
    void resized(int column, int newWidth);

    SoundListView &list;
    const SoundBank &bank;
    ColumnLayout layout;
    // Set while the program sizes columns, so only the user's drags count as the user's widths.
    bool fitting = false;
};

} // namespace sondrel
