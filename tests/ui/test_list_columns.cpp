#include "settings/settings_store.h"
#include "support/window_fixture.h"
#include "ui/full_text_tooltip_delegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class ListColumns : public WindowTest {
protected:
    // A GTA2 bank with long numbers in some rows and long names, 300 rows so most are off-screen.
    void openWideBank() {
        std::vector<int32_t> lengths(300, 900);
        lengths[250] = 101254;
        lengths[3] = 16016;
        std::vector<TestRecord> records = backToBack(lengths);
        records[250].loopStart = 16016;
        records[250].loopEnd = 101254;
        records[7].variationRange = 22050;
        records[9].sampleRate = 1000000;
        QByteArray names;
        for (int i = 0; i < 300; ++i)
            names += i == 5 ? QByteArray(60, 'W') + "\r\n" : "Short\r\n";
        program.write(u"bil.sdf"_s, names);
        open(games.writeBank(u"bil.sdt"_s, records));
    }
    FullTextToolTipDelegate *delegate() {
        return qobject_cast<FullTextToolTipDelegate *>(list()->itemDelegate());
    }
    bool cut(int row, int column) {
        QStyleOptionViewItem option;
        option.initFrom(list());
        option.rect = list()->visualRect(list()->model()->index(row, column));
        if (option.rect.isEmpty()) {
            // Off-screen: measure at the column's width.
            option.rect = QRect(0, 0, list()->columnWidth(column), 18);
        }
        return delegate()->isTextCut(option, list()->model()->index(row, column));
    }
};

TEST_F(ListColumns, EveryNumberAndHeaderFitsItsColumn) {
    openWideBank();
    ASSERT_TRUE(delegate());
    QHeaderView *header = list()->header();
    for (int column = 1; column < 9; ++column) {
        for (int row = 0; row < 300; ++row)
            ASSERT_FALSE(cut(row, column))
                << "row " << row << " column " << column << " " << qPrintable(cell(row, column));
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    }
    // Sorted by a column, its header has room for the arrow beside its whole text, and no sort,
    // however often, changes a width.
    std::vector<int> widths;
    for (int column = 0; column < 9; ++column)
        widths.push_back(header->sectionSize(column));
    for (int round = 0; round < 2; ++round) {
        for (int column = 1; column < 9; ++column) {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
            ASSERT_EQ(header->sortIndicatorSection(), column);
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
        }
    }
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(header->sectionSize(column), widths[std::size_t(column)]) << column;
    // Numbers and their headers line up on the right, texts on the left.
    for (int column : {1, 2, 3, 4, 5, 6, 8})
        EXPECT_EQ(list()->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole),
                  list()->model()->index(0, column).data(Qt::TextAlignmentRole))
            << column;
    EXPECT_TRUE(list()->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                Qt::AlignRight);
}

// A loop end of five digits fills its column beside a loop start that fills its own: the two
// numbers keep apart, as do the other columns their numbers fill.
TEST_F(ListColumns, NumbersThatFillTheirColumnsKeepApartFromTheirNeighbours) {
    std::vector<TestRecord> records = backToBack({100000, 200000, 150000});
    records[0].loopEnd = 99998;
    records[1].loopEnd = 12344;
    records[2].loopStart = 50000;
    open(games.writeBank(u"wil.sdt"_s, records));
    const int twoSpaces = list()->fontMetrics().horizontalAdvance(u"  "_s);
    for (const Column column : {Column::Size, Column::LoopStart, Column::LoopEnd}) {
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = list()->model()->index(row, int(column));
            EXPECT_GE(list()->columnWidth(int(column)) - list()->sizeHintForIndex(index).width(),
                      twoSpaces)
                << "row " << row << " column " << int(column) << " "
                << qPrintable(cell(row, int(column)));
        }
    }
}

// The width of a name of 30 of the bank's widest character ('W'), in the list's font.
int readableWidth(const QTreeView &list) {
    return 30 * list.fontMetrics().horizontalAdvance(u'W');
}

TEST_F(ListColumns, DescriptionKeepsThirtyOfItsWidestCharactersAtOpen) {
    struct Case {
        double fontScale;
        int windowWidth;
    };
    const QFont standard = QApplication::font();
    for (const Case &c :
         {Case{1.0, 1400}, Case{1.25, 1400}, Case{1.0, 736}, Case{1.25, 600}, Case{1.25, 300}}) {
        SCOPED_TRACE(testing::Message() << c.fontScale << " at " << c.windowWidth);
        QFont font = standard;
        font.setPointSizeF(standard.pointSizeF() * c.fontScale);
        QApplication::setFont(font);
        MainWindow window(prompter, chooser, program.folder());
        window.show();
        auto *view = window.findChild<QTreeView *>(u"lvwSounds"_s);
        program.write(u"bil.sdf"_s, QByteArray(60, 'W') + "\r\nShort\r\n");
        chooser.files.push_back(games.writeBank(u"bil.sdt"_s, backToBack({900, 101254})));
        window.commands().mnuFileOpen->trigger();
        window.resize(c.windowWidth, 400);
        QApplication::processEvents();

        const int viewWidth = view->viewport()->width();
        const int description = view->columnWidth(0);
        // A list narrower than the name gives Description all of it.
        EXPECT_GE(description, std::min(readableWidth(*view), viewWidth));
        // Description takes what the others leave: no gap at the right.
        int all = 0;
        for (int column = 0; column < 9; ++column)
            all += view->isColumnHidden(column) ? 0 : view->columnWidth(column);
        EXPECT_GE(all, viewWidth);
        EXPECT_EQ(view->header()->sectionResizeMode(0), QHeaderView::Interactive);
        // Destroyed without closing, so no placement is saved for the next case.
    }
    QApplication::setFont(standard);
}

TEST_F(ListColumns, ADraggedDescriptionWinsAfterReopening) {
    openWideBank();
    list()->header()->resizeSection(0, 333); // as a drag does
    window().close();

    MainWindow again(prompter, chooser, program.folder());
    again.resize(1200, 400);
    again.show();
    auto *list = again.findChild<QTreeView *>(u"lvwSounds"_s);
    chooser.files.push_back(games.path(u"bil.sdt"_s));
    again.commands().mnuFileOpen->trigger();
    EXPECT_EQ(list->columnWidth(0), 333);
    again.resize(900, 400); // the user's width does not follow the window
    QApplication::processEvents();
    EXPECT_EQ(list->columnWidth(0), 333);
}

TEST_F(ListColumns, TheFirstStartWindowShowsEveryColumnWithinTheScreen) {
    openWideBank();
    // The offscreen screen is too narrow for all: 90% of its width, and no more.
    const int widest = window().screen()->availableGeometry().width() * 9 / 10;
    EXPECT_EQ(window().width(), widest);

    // A saved width is the user's: opening a bank keeps it.
    window().resize(500, 400);
    window().close();
    MainWindow again(prompter, chooser, program.folder());
    again.show();
    chooser.files.push_back(games.path(u"bil.sdt"_s));
    again.commands().mnuFileOpen->trigger();
    EXPECT_EQ(again.width(), 500);
}

TEST_F(ListColumns, ACutOffDescriptionShowsWholeAsItsTooltip) {
    window().resize(800, 400);
    openWideBank();
    QApplication::processEvents();
    EXPECT_TRUE(cut(5, 0));
    EXPECT_FALSE(cut(4, 0));
}

TEST_F(ListColumns, RowsKeepOneHeightAndASortShowsTheSelectedRow) {
    openWideBank();
    const int height = list()->visualRect(list()->model()->index(0, 0)).height();
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(list()->sizeHintForIndex(list()->model()->index(0, column)).height(), height);

    // Sound 251 sorts last by size; the list shows the top.
    list()->selectionModel()->select(list()->model()->index(250, 0),
                                     QItemSelectionModel::ClearAndSelect |
                                         QItemSelectionModel::Rows);
    QHeaderView *header = list()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    const QModelIndex selected = list()->selectionModel()->selectedRows().value(0);
    ASSERT_EQ(selected.row(), 299);
    EXPECT_TRUE(list()->viewport()->rect().intersects(list()->visualRect(selected)));
    EXPECT_EQ(list()->visualRect(list()->model()->index(0, 0)).height(), height);
}

TEST_F(ListColumns, TheUsersWidthsAndOrderAreKeptBetweenRuns) {
    openWideBank();
    QHeaderView *header = list()->header();
    header->resizeSection(2, 140); // as a drag does
    // Second after Description; the column of marks stays first.
    header->moveSection(header->visualIndex(8), 2);
    window().close();

    const SettingsStore settings;
    EXPECT_EQ(settings.get(u"Window"_s, u"ColumnWidths"_s), u"0,0,140,0,0,0,0,0,0"_s);
    EXPECT_EQ(settings.get(u"Window"_s, u"ColumnOrder"_s), u"0,8,1,2,3,4,5,6,7"_s);

    MainWindow again(prompter, chooser, program.folder());
    auto *list = again.findChild<QTreeView *>(u"lvwSounds"_s);
    chooser.files.push_back(games.path(u"bil.sdt"_s));
    again.commands().mnuFileOpen->trigger();
    EXPECT_EQ(list->columnWidth(2), 140);
    EXPECT_EQ(list->header()->visualIndex(8), 2);
    // The others are fitted again.
    EXPECT_GE(list->columnWidth(1), list->header()->sectionSizeHint(1));
}

} // namespace

} // namespace sondrel
