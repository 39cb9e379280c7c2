/*
 * Highlights the row under a dragged file and reports a drop on it by signal, while a drag out is
 * only announced for the owner to carry out. The enter and move handlers ask acceptsDrop about the
 * data, setDropTarget keeps the row and requests a repaint, and paintEvent draws the frame over
 * the finished list. Leaving or dropping clears the row again.
 */
#include "ui/drag_drop_list_view.h"

#include "ui/theme_colours.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace sondrel {

DragDropListView::DragDropListView(QWidget *parent) : QTreeView(parent) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    viewport()->setAcceptDrops(true);
}

void DragDropListView::startDrag(Qt::DropActions) {
    emit dragOutRequested();
}

// Reduces the index to column 0, so moving across the cells of one row compares equal and repaints
// nothing.
void DragDropListView::setDropTarget(const QModelIndex &index) {
    const QModelIndex row = index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
    if (row == dropTarget)
        return;
    dropTarget = row;
    viewport()->update();
}

// Judges the data alone: Qt sends no move events after an ignored enter, so the test of the row
// waits for dragMoveEvent.
void DragDropListView::dragEnterEvent(QDragEnterEvent *event) {
    if (acceptsDrop && acceptsDrop(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void DragDropListView::dragMoveEvent(QDragMoveEvent *event) {
    if (!acceptsDrop || !acceptsDrop(event->mimeData())) {
        setDropTarget({});
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    setDropTarget(index);
    if (index.isValid() && (event->possibleActions() & Qt::CopyAction)) {
        scrollTo(index);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DragDropListView::dragLeaveEvent(QDragLeaveEvent *event) {
    setDropTarget({});
    event->accept();
}

void DragDropListView::dropEvent(QDropEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setDropTarget({});
    if (!index.isValid() || !acceptsDrop || !acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // constFirst needs a non-empty list, so acceptsDrop must refuse data without a URL.
    emit fileDropped(event->mimeData()->urls().constFirst().toLocalFile(), index.row());
}

void DragDropListView::paintEvent(QPaintEvent *event) {
    QTreeView::paintEvent(event);
    if (!dropTarget.isValid())
        return;
    QRect row = visualRect(dropTarget);
    // visualRect covers one cell; the frame spans the whole viewport.
    row.setLeft(0);
    row.setRight(viewport()->width() - 1);
    QPainter painter(viewport());
    painter.setPen(QPen(markColour(palette()), 2));
    painter.drawRect(row.adjusted(1, 1, -1, -1));
}

} // namespace sondrel
