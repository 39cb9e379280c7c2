// The main window's sound-list columns: widths fitted to the open bank, the user's widths and
// order kept between runs.
#include "ui/main_window.h"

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

// The width the header asks for its text, with room for the sort arrow or without: the header
// measures itself, counting the arrow only while it is shown.
int headerWidth(QHeaderView &header, int column, bool withArrow) {
    const bool shown = header.isSortIndicatorShown();
    header.setSortIndicatorShown(withArrow);
    const int width = header.sectionSizeHint(column);
    header.setSortIndicatorShown(shown);
    return width;
}

} // namespace

void MainWindow::makeRoomForSortArrow(int column) {
    if (columnLayout.widths[column] > 0)
        return;
    const int width = headerWidth(*list->header(), column, true);
    if (list->columnWidth(column) < width)
        setColumnWidthFitted(column, width);
}

void MainWindow::setColumnWidthFitted(int column, int width) {
    fittingColumns = true;
    list->setColumnWidth(column, width);
    fittingColumns = false;
}

void MainWindow::fitColumns() {
    const auto widest = widestCellTexts(appState.session.bank, NumberFormat());
    for (int c = 1; c < ColumnCount; ++c) {
        if (list->isColumnHidden(c))
            continue;
        if (columnLayout.widths[c] > 0) {
            setColumnWidthFitted(c, columnLayout.widths[c]);
            continue;
        }
        // Room for the sort arrow is made when the column is sorted: kept in every column it
        // would take the description's room.
        int width = headerWidth(*list->header(), c, false);
        for (const QString &text : widest[c])
            width = std::max(width, cellWidth(*list, text));
        setColumnWidthFitted(c, width);
    }
}

void MainWindow::widenColumnsFor(int index) {
    const NumberFormat format;
    for (int c = 1; c < ColumnCount; ++c) {
        if (list->isColumnHidden(c) || columnLayout.widths[c] > 0)
            continue;
        const int width =
            cellWidth(*list, cellText(appState.session.bank, index, Column(c), format));
        if (width > list->columnWidth(c))
            setColumnWidthFitted(c, width);
    }
}

void MainWindow::columnResized(int column, int, int newWidth) {
    // Description takes what the others leave; hiding a column is no width of the user's.
    if (fittingColumns || column == 0 || newWidth == 0 || list->isColumnHidden(column))
        return;
    columnLayout.widths[column] = std::min(newWidth, MaxColumnWidth);
}

void MainWindow::applyColumnLayout() {
    const SettingsStore settings;
    columnLayout = parseColumnLayout(settings.get(settings::ColumnWidths),
                                     settings.get(settings::ColumnOrder));
    QHeaderView *header = list->header();
    for (int position = 0; position < ColumnCount; ++position)
        header->moveSection(header->visualIndex(columnLayout.order[position]), position);
}

void MainWindow::storeColumnLayout() {
    const QHeaderView *header = list->header();
    for (int position = 0; position < ColumnCount; ++position)
        columnLayout.order[position] = header->logicalIndex(position);
    SettingsStore settings;
    settings.save(settings::ColumnWidths, columnWidthsText(columnLayout));
    settings.save(settings::ColumnOrder, columnOrderText(columnLayout));
}

} // namespace sondrel
