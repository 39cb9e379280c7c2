#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class QMimeData;

namespace sondrel {

// The report-style sound list. A right click acts when the button is released, and the keyboard's
// menu key opens the same pop-up at the current row. Sounds are dragged out by the window; one
// file may be dropped onto a row, which is highlighted while the file is over it.
class SoundListView : public QTreeView {
    Q_OBJECT

public:
    explicit SoundListView(QWidget *parent = nullptr);

    // Whether dragged data may be dropped onto the rows at all.
    std::function<bool(const QMimeData *)> acceptsDrop;
    int dropTargetRow() const { return dropTarget.isValid() ? dropTarget.row() : -1; }

signals:
    void popupRequested(const QPoint &globalPosition);
    void dragOutRequested();
    void fileDropped(const QString &path, int row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDropTarget(const QModelIndex &index);

    QPersistentModelIndex dropTarget;
};

} // namespace sondrel
