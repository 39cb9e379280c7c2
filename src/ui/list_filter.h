#pragma once

#include "bank/sound_bank.h"
#include "bank/sound_filter.h"

#include <QObject>

#include <functional>

class QLineEdit;
class QWidget;

namespace sondrel {

class SoundListModel;
class SoundListView;

// The filter field above the list: as the user types, only the sounds the text fits stay in the
// list (Select All, Invert Selection and sorting then act on those). Ctrl+F goes to the field,
// Esc there clears it, Down and Enter go back to the list. The text stays while the program runs,
// whatever bank is open.
class ListFilter : public QObject {
    Q_OBJECT

public:
    // isChanged says whether a sound differs from the backup.
    ListFilter(QWidget &window, SoundListView &list, SoundListModel &model, const SoundBank &bank,
               std::function<bool(int)> isChanged);

    QLineEdit *field() const { return edit; }
    // Filters the rows again: after a bank opened, after sounds or their marks changed.
    void apply();
    bool usesChanged() const { return filter.usesChanged(); }
    // Clears the text when it hides the sound.
    void reveal(int sound);

signals:
    // The rows shown, or the text, changed.
    void applied();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *edit;
    SoundListView &list;
    SoundListModel &model;
    const SoundBank &bank;
    std::function<bool(int)> isChanged;
    SoundFilter filter{QString()};
    FoldedDescriptions folded;
};

} // namespace sondrel
