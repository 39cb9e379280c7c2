#include "ui/list_columns.h"

#include "bank/column_widths.h"
#include "bank/row_texts.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "ui/sound_list_view.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>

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

// The width the header asks for its text and the sort arrow: the header counts the arrow only
// while it is shown.
int headerWidth(QHeaderView &header, int column) {
    const bool shown = header.isSortIndicatorShown();
    header.setSortIndicatorShown(true);
    const int width = header.sectionSizeHint(column);
    header.setSortIndicatorShown(shown);
    return width;
}

} // namespace

ListColumns::ListColumns(SoundListView &list, const SoundBank &bank)
    : QObject(&list), list(list), bank(bank) {
    const SettingsStore settings;
    layout = parseColumnLayout(settings.get(settings::ColumnWidths),
                               settings.get(settings::ColumnOrder));
    QHeaderView *header = list.header();
    for (int position = 0; position < ColumnCount; ++position)
        header->moveSection(header->visualIndex(layout.order[position]), position);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { resized(column, newWidth); });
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
            width = std::max(width, cellWidth(list, text));
        setWidthFitted(c, width);
    }
}

void ListColumns::widenFor(int index) {
    const NumberFormat format;
    for (int c = 1; c < ColumnCount; ++c) {
        if (list.isColumnHidden(c) || layout.widths[c] > 0)
            continue;
        const int width = cellWidth(list, cellText(bank, index, Column(c), format));
        if (width > list.columnWidth(c))
            setWidthFitted(c, width);
    }
}

void ListColumns::resized(int column, int newWidth) {
    // Description takes what the others leave; hiding a column is no width of the user's.
    if (fitting || column == 0 || newWidth == 0 || list.isColumnHidden(column))
        return;
    layout.widths[column] = std::min(newWidth, MaxColumnWidth);
}

void ListColumns::store() {
    const QHeaderView *header = list.header();
    for (int position = 0; position < ColumnCount; ++position)
        layout.order[position] = header->logicalIndex(position);
    SettingsStore settings;
    settings.save(settings::ColumnWidths, columnWidthsText(layout));
    settings.save(settings::ColumnOrder, columnOrderText(layout));
}

} // namespace sondrel
