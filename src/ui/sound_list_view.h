#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>
#include <vector>

class QMimeData;

namespace sondrel {

class SoundListModel;

// The report-style sound list. A right click acts when the button is released, and the keyboard's
// menu key or Shift+F10 opens the same pop-up at the current row. Enter asks for what a double
// click does. Every row has one height. Sounds are dragged out by the window; one
// file may be dropped onto a row, which is highlighted while the file is over it.
class SoundListView : public QTreeView {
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
    // Whether dragged data may be dropped onto the rows at all.
    std::function<bool(const QMimeData *)> acceptsDrop;
    int dropTargetRow() const { return dropTarget.isValid() ? dropTarget.row() : -1; }

signals:
    void popupRequested(const QPoint &globalPosition);
    void enterPressed();
    // The current row moved to index by a key (arrows, pages, Home, End).
    void currentMovedByKeyboard(const QModelIndex &index);
    void dragOutRequested();
    void fileDropped(const QString &path, int row);
    void escapePressed();

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDropTarget(const QModelIndex &index);
    QPoint popupPosition() const;

    SoundListModel *sounds = nullptr;
    QPersistentModelIndex dropTarget;
};

} // namespace sondrel
