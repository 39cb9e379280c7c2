#include "ui/full_text_tooltip_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace sondrel {

bool FullTextToolTipDelegate::isTextCut(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return false;
    const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    // The delegate keeps a margin either side of the text inside that rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
    return item.fontMetrics.horizontalAdvance(item.text) > textRect.width() - 2 * margin;
}

QSize FullTextToolTipDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    // The style's own measure gives the icon's cell a pixel more or less depending on state,
    // so the rows changed height after a sort: one line of text or the icon, whichever is
    // taller, and a pixel either side.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(option.fontMetrics.height(), option.decorationSize.height()) + 2);
    return size;
}

bool FullTextToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                        const QStyleOptionViewItem &option,
                                        const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The model's own tooltip says more than the text.
    if (const QString tip = index.data(Qt::ToolTipRole).toString(); !tip.isEmpty())
        QToolTip::showText(event->globalPos(), tip, view, option.rect);
    else if (isTextCut(option, index))
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                           option.rect);
    else
        QToolTip::hideText();
    return true;
}

} // namespace sondrel
