#pragma once

#include <QStyledItemDelegate>

namespace sondrel {

// Shows a cell's whole text as its tooltip when the cell is too narrow for it, and none otherwise.
// Every cell asks for one height, so rows keep it whatever is measured.
class FullTextToolTipDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Whether the cell's text is cut off at its current width.
    bool isTextCut(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

} // namespace sondrel
