#pragma once

#include <QTreeView>

// The report-style sound list. A right click acts when the button is released, and the keyboard's
// menu key opens the same pop-up at the current row.
class SoundListView : public QTreeView {
    Q_OBJECT

public:
    explicit SoundListView(QWidget *parent = nullptr);

signals:
    void popupRequested(const QPoint &globalPosition);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
