#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class QMimeData;

namespace sondrel {

// A list of sounds that they are dragged out of, by its owner, and onto whose rows one file may
// be dropped, the row highlighted while the file is over it. Only a copy is taken, so sounds
// dragged out of a list (a move) cannot land back on it.
class DragDropListView : public QTreeView {
    Q_OBJECT

public:
    explicit DragDropListView(QWidget *parent = nullptr);

    // Whether dragged data may be dropped onto the rows at all.
    std::function<bool(const QMimeData *)> acceptsDrop;
    int dropTargetRow() const { return dropTarget.isValid() ? dropTarget.row() : -1; }

signals:
    void dragOutRequested();
    void fileDropped(const QString &path, int row);

protected:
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
