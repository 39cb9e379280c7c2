#pragma once

#include "ui/drag_drop_list_view.h"

#include <functional>
#include <vector>

namespace sondrel {

class SoundListModel;

// The report-style sound list. A right click acts when the button is released, and the keyboard's
// menu key or Shift+F10 opens the same pop-up at the current row. Enter asks for what a double
// click does. Every row has one height.
class SoundListView : public DragDropListView {
    Q_OBJECT

public:
    explicit SoundListView(QWidget *parent = nullptr);

    void setSoundModel(SoundListModel *sounds);
    // The selection by sound index: the selected sounds in list order, the first of them (-1 for
    // none) and the current row's sound (-1 for none).
    int soundAt(int row) const;
    // The selected rows in list order, column 0; read from the selection's ranges, so a selection
    // of thousands of ranges costs no more than a pass over them.
    QModelIndexList selectedRows() const;
    int selectedCount() const;
    std::vector<int> selectedSounds() const;
    int firstSelectedSound() const;
    int currentSound() const;
    void invertSelection();
    // Makes the sound the one selected and current row, scrolled into view.
    void selectSound(int sound);
    // Selects the rows of these sounds and no others.
    void selectSounds(const std::vector<int> &sounds);
    // Shows only these sounds (or all), keeping the selection and the current row on the sounds
    // still shown.
    void showRows(std::vector<int> shown, bool filtered);

    // Whether Esc pressed in the list is the list's own key rather than Stop Playing's shortcut.
    std::function<bool()> keepsEscape;

signals:
    void popupRequested(const QPoint &globalPosition);
    void enterPressed();
    // The current row moved to index by a key (arrows, pages, Home, End).
    void currentMovedByKeyboard(const QModelIndex &index);
    void escapePressed();

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPoint popupPosition() const;

    SoundListModel *sounds = nullptr;
};

} // namespace sondrel
