#include "ui/list_columns.h"

#include "bank/column_widths.h"
#include "bank/row_texts.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionViewItem>

#include <vector>

namespace sondrel {

namespace {

// A little room past the text, so fractional glyph widths never cut the last letter.
constexpr int Slack = 2;

// The width a cell needs to show the text whole, measured as the list's delegate measures it.
int cellWidth(const SoundListView &list, const QString &text) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.font = list.font();
    option.fontMetrics = list.fontMetrics();
    return list.style()
               ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list)
               .width() +
           Slack;
}

// The width a column needs for a cell of its own: the text whole and two spaces beside it, so the
// numbers of two columns that both fill them never read as one ("50,000 bytes 99,998 bytes").
int fittedCellWidth(const SoundListView &list, const QString &text) {
    return cellWidth(list, text) + list.fontMetrics().horizontalAdvance(QStringLiteral("  "));
}

// The width the header asks for its text and the sort arrow: the header counts the arrow only
// while it is shown.
int headerWidth(QHeaderView &header, int column) {
    const bool shown = header.isSortIndicatorShown();
    header.setSortIndicatorShown(true);
    const int width = header.sectionSizeHint(column);
    header.setSortIndicatorShown(shown);
    return width;
}

// The widest character of the texts, measured with the list's font. Each character is measured
// once: a large bank's names hold hundreds of thousands of characters, but only a few kinds.
int widestCharacter(const QFontMetrics &metrics, const QStringList &texts) {
    std::vector<bool> seen(std::size_t(1) << 16);
    int widest = 0;
    for (const QString &text : texts) {
        for (const QChar character : text) {
            if (seen[character.unicode()])
                continue;
            seen[character.unicode()] = true;
            widest = std::max(widest, metrics.horizontalAdvance(character));
        }
    }
    return widest;
}

constexpr int ReadableCharacters = 30;

} // namespace

ListColumns::ListColumns(SoundListView &list, const SoundBank &bank)
    : QObject(&list), list(list), bank(bank) {
    const SettingsStore settings;
    layout = parseColumnLayout(settings.get(settings::ColumnWidths),
                               settings.get(settings::ColumnOrder));
    QHeaderView *header = list.header();
    // Every column may be dragged; Description follows the list's width until the user sizes it.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    list.viewport()->installEventFilter(this);
    for (int position = 0; position < ColumnCount; ++position)
        header->moveSection(header->visualIndex(layout.order[position]), position);
    keepMarksFirst();
    header->setSectionResizeMode(MarkColumn, QHeaderView::Fixed);
    list.setColumnHidden(MarkColumn, true);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { resized(column, newWidth); });
    connect(header, &QHeaderView::sectionMoved, this, &ListColumns::keepMarksFirst);
}

void ListColumns::keepMarksFirst() {
    QHeaderView *header = list.header();
    if (header->visualIndex(MarkColumn) != 0)
        header->moveSection(header->visualIndex(MarkColumn), 0);
}

void ListColumns::showMarks(bool shown) {
    if (list.isColumnHidden(MarkColumn) != shown)
        return;
    list.setColumnHidden(MarkColumn, !shown);
    // Measured when first shown: the mark is in few fonts, and looking for one costs a bank
    // without a backup more than showing its rows.
    if (shown)
        list.setColumnWidth(MarkColumn, std::max(list.header()->minimumSectionSize(),
                                                 cellWidth(list, QStringLiteral("\u25CF"))));
    if (layout.widths[int(Column::Description)] == 0)
        fitDescription();
}

void ListColumns::setWidthFitted(int column, int width) {
    fitting = true;
    list.setColumnWidth(column, width);
    fitting = false;
}

void ListColumns::fit() {
    const auto widest = widestCellTexts(bank, NumberFormat());
    for (int c = 1; c < ColumnCount; ++c) {
        if (list.isColumnHidden(c))
            continue;
        if (layout.widths[c] > 0) {
            setWidthFitted(c, layout.widths[c]);
            continue;
        }
        // Room for the sort arrow from the start, so a sort never changes a width.
        int width = headerWidth(*list.header(), c);
        for (const QString &text : widest[c])
            width = std::max(width, fittedCellWidth(list, text));
        setWidthFitted(c, width);
    }
    descriptionMinimum =
        std::max(headerWidth(*list.header(), int(Column::Description)),
                 cellWidth(list, {}) +
                     ReadableCharacters * widestCharacter(list.fontMetrics(), bank.descriptions));
    if (layout.widths[int(Column::Description)] > 0)
        setWidthFitted(int(Column::Description), layout.widths[int(Column::Description)]);
    else
        fitDescription();
}

int ListColumns::widthShowingAll() const {
    int width = descriptionMinimum;
    if (!list.isColumnHidden(MarkColumn))
        width += list.columnWidth(MarkColumn);
    for (int c = 1; c < ColumnCount; ++c)
        if (!list.isColumnHidden(c))
            width += list.columnWidth(c);
    return width;
}

void ListColumns::fitDescription() {
    const int viewWidth = list.viewport()->width();
    const int left = viewWidth - (widthShowingAll() - descriptionMinimum);
    // Names stay readable: the others scroll before Description goes below its minimum, and a
    // list narrower than that minimum gives it all of its width.
    setWidthFitted(int(Column::Description),
                   std::max(left, std::min(descriptionMinimum, viewWidth)));
}

bool ListColumns::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && layout.widths[int(Column::Description)] == 0)
        fitDescription();
    return QObject::eventFilter(watched, event);
}

void ListColumns::widenFor(int index) {
    const NumberFormat format;
    for (int c = 1; c < ColumnCount; ++c) {
        if (list.isColumnHidden(c) || layout.widths[c] > 0)
            continue;
        const int width = fittedCellWidth(list, cellText(bank, index, Column(c), format));
        if (width > list.columnWidth(c))
            setWidthFitted(c, width);
    }
}

void ListColumns::resized(int column, int newWidth) {
    // Hiding a column is no width of the user's.
    if (fitting || newWidth == 0 || column >= ColumnCount || list.isColumnHidden(column))
        return;
    layout.widths[column] = std::min(newWidth, MaxColumnWidth);
}

void ListColumns::store() {
    const QHeaderView *header = list.header();
    int position = 0;
    for (int visual = 0; visual < header->count(); ++visual)
        if (header->logicalIndex(visual) != MarkColumn)
            layout.order[position++] = header->logicalIndex(visual);
    SettingsStore settings;
    settings.save(settings::ColumnWidths, columnWidthsText(layout));
    settings.save(settings::ColumnOrder, columnOrderText(layout));
}

} // namespace sondrel
