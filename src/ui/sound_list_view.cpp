#include "ui/sound_list_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

SoundListView::SoundListView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("lvwSounds"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
}

void SoundListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit popupRequested(event->globalPosition().toPoint());
}

void SoundListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit popupRequested(viewport()->mapToGlobal(visualRect(currentIndex()).center()));
    event->accept();
}
