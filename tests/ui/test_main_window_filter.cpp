/*
 * Types into the main window's filter field and checks that the sound list, the status panels and
 * the commands follow the rows still shown. The tests open a small bank whose sizes are chosen so
 * that a typed number picks known rows, then read those rows back through the Index column. Keys
 * reach the field through keyboard focus, so openBank waits for an active window before anything
 * is typed.
 */
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

class MainWindowFilter : public WindowTest {
protected:
    // Sounds 2, 4 and 6 are 20 bytes long, and no size here equals a sound number, so a typed size
    // cannot also pick a row by its number. A failed assertion leaves this helper but not the test
    // that called it.
    void openBank() {
        open(games.writeBank(u"bil.sdt"_s, backToBack({10, 20, 30, 20, 50, 20})));
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    QLineEdit *field() { return window().findChild<QLineEdit *>(u"txtFilter"_s); }
    // Typed after the field's text; each key press filters again.
    void type(const QString &text) {
        field()->setFocus();
        field()->end(false);
        QTest::keyClicks(field(), text);
    }
    // The sound numbers in the list's rows, from the Index column.
    QStringList shownNumbers() {
        QStringList numbers;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            numbers << cell(row, 8);
        return numbers;
    }
    QStringList selectedNumbers() {
        QStringList numbers;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            if (list()->selectionModel()->isRowSelected(row))
                numbers << cell(row, 8);
        return numbers;
    }
};

TEST_F(MainWindowFilter, TypingKeepsTheRowsTheTextFitsAndTheCommandsActOnThem) {
    openBank();
    type(u"20"_s);
    EXPECT_EQ(shownNumbers(), (QStringList{u"2"_s, u"4"_s, u"6"_s}));
    EXPECT_EQ(panel(1), u"3 of 6 sounds"_s);

    trigger(commands().mnuEditSelectAll);
    EXPECT_EQ(panel(1), u"3 sound(s) selected"_s);
    EXPECT_EQ(panel(2), u"60 bytes"_s);
    // Row 1 of the three shown is sound 4, so inverting leaves sounds 2 and 6. The hidden sounds
    // 1, 3 and 5 must not join the selection.
    clickRow(1);
    trigger(commands().mnuEditInvert);
    EXPECT_EQ(selectedNumbers(), (QStringList{u"2"_s, u"6"_s}));

    // Sorting by Index, descending, orders what is shown; clearing the filter keeps the order.
    list()->header()->sectionClicked(8);
    list()->header()->sectionClicked(8);
    EXPECT_EQ(shownNumbers(), (QStringList{u"6"_s, u"4"_s, u"2"_s}));

    // Narrowing keeps the selection on the sounds still shown; Esc shows every sound again.
    type(u" sound 6"_s);
    // The field now reads "20 sound 6": three sounds have 20 bytes, and of them just number 6 fits
    // the rest too.
    EXPECT_EQ(shownNumbers(), QStringList{u"6"_s});
    EXPECT_EQ(selectedNumbers(), QStringList{u"6"_s});
    EXPECT_EQ(field()->text(), u"20 sound 6"_s); // Space went to the field, not to Play
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_EQ(shownNumbers(), (QStringList{u"6"_s, u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(selectedNumbers(), QStringList{u"6"_s});
    EXPECT_EQ(panel(1), u"1 sound(s) selected"_s);
}

TEST_F(MainWindowFilter, ASelectionFilteredAwayTakesItsCommandsWithIt) {
    openBank();
    clickRow(2);
    ASSERT_TRUE(commands().mnuSoundClear->isEnabled());
    // Row 2 held sound 3 of 30 bytes. The filter leaves just sound 5, so the selected row is gone.
    type(u"50"_s);
    EXPECT_TRUE(selectedNumbers().isEmpty());
    EXPECT_EQ(panel(1), u"1 of 6 sounds"_s);
    for (QAction *command : {commands().mnuSoundPlay, commands().mnuSoundClear,
                             commands().mnuSoundExport, commands().mnuSoundPitch})
        EXPECT_FALSE(command->isEnabled()) << qPrintable(command->objectName());
}

TEST_F(MainWindowFilter, CtrlFGoesToTheFieldAndTheTextOutlivesTheBank) {
    openBank();
    QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), u"nothing fits"_s);
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_EQ(panel(1), u"0 of 6 sounds"_s);
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list());

    trigger(commands().mnuFileClose);
    // type appends to what the field holds, so the old text must go first. No bank is open now;
    // the new text has to take effect when one is.
    field()->clear();
    type(u"50"_s);
    open(games.path(u"bil.sdt"_s));
    EXPECT_EQ(shownNumbers(), QStringList{u"5"_s});
    EXPECT_EQ(panel(1), u"1 of 6 sounds"_s);
}

TEST_F(MainWindowFilter, FilteringKeepsTheColumnsAsTheyWere) {
    open(games.writeBank(u"sfx.sdt"_s, backToBack({10, 20, 30})));
    // Taken before the filter changes the rows, so that a reset of the columns would show as a
    // different width.
    const int width = list()->columnWidth(int(Column::Size));
    type(u"30"_s);
    ASSERT_EQ(shownNumbers(), QStringList{u"3"_s});
    EXPECT_TRUE(list()->isColumnHidden(int(Column::Variation)));
    EXPECT_FALSE(list()->isColumnHidden(int(Column::LoopStart)));
    EXPECT_EQ(list()->columnWidth(int(Column::Size)), width);
}

} // namespace
} // namespace sondrel
