/*
 * Tests how the main window reports banks that break the game's rules, once through the check
 * dialog and once through the third status panel. Each test writes records with chosen sizes or
 * defects as a bank, opens it and compares the exact wording shown. The check dialog is modal, so
 * it is inspected from a timer callback while the menu command is still running.
 */
#include "support/window_fixture.h"
#include "ui/check_dialog.h"
#include "ui/theme_colours.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

using MainWindowLimits = WindowTest;

QLabel *limitPanel(MainWindow &window) {
    return window.findChild<QLabel *>(u"staPanel3"_s);
}

TEST_F(MainWindowLimits, CheckBankListsTheFindingsAndADoubleClickSelectsTheSound) {
    // Sound 3 starts at 201, which is 100 + 101, directly after sound 2. That leaves the odd
    // length 101 and the zero rate as the two findings.
    auto records = backToBack({100, 101, 100});
    records[2].offset = 201;
    records[2].sampleRate = 0;
    open(games.writeBank(u"wil.sdt"_s, records));

    QStringList lines;
    std::vector<int> selectedAfterClick;
    // Queued before the command is triggered, because trigger() returns only once the dialog has
    // closed. The ASSERT leaves just the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CheckDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QListWidget *list = dialog->lines();
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QListWidgetItem *rate = list->item(1);
        // A double-click's first press, then its second as a double-click.
        const QPoint at = list->visualItemRect(rate).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The local variable hides the fixture's list(), hence this->. The selection is read while
        // the dialog is still open.
        for (const QModelIndex &row : this->list()->selectionModel()->selectedRows())
            selectedAfterClick.push_back(row.row());
        dialog->reject();
    });
    trigger(commands().mnuFileCheck);
    EXPECT_EQ(lines, (QStringList{u"Sound 2 is 101 bytes long, an odd number for a sound of "
                                  u"2-byte samples: the game plays noise."_s,
                                  u"Sound 3's sample rate is 0 Hz: the game cannot play it."_s,
                                  u"2 problems found."_s}));
    // Item 1 of the findings concerns sound 3, which is row 2 counted from 0.
    EXPECT_EQ(selectedAfterClick, std::vector<int>{2});
    EXPECT_TRUE(prompter.messages.empty());

    trigger(commands().mnuFileClose);
    EXPECT_FALSE(commands().mnuFileCheck->isEnabled());
}

TEST_F(MainWindowLimits, TheLimitPanelTurnsTheWarningColourWithEveryBrokenRuleInItsTooltip) {
    open(games.writeBank(u"wil.sdt"_s, backToBack({6'100'000})));
    QLabel *panel = limitPanel(window());
    ASSERT_NE(panel, nullptr);
    // Taken while the panel still has its normal colours, as the reference for the later checks.
    const QColor warning = warningColour(panel->palette());
    EXPECT_EQ(panel->text(), u"0 bytes under limit"_s);
    EXPECT_NE(panel->palette().color(QPalette::WindowText), warning);
    EXPECT_TRUE(panel->toolTip().isEmpty());

    // A folder of its own, so that this wil.sdt does not overwrite the first one, which is opened
    // again below.
    BankFolder over;
    // 6,100,002 + 3 = 6,100,005, which is 5 over. Only the second length is odd, so the tooltip
    // has one line for each broken rule.
    open(over.writeBank(u"wil.sdt"_s, backToBack({6'100'002, 3})));
    EXPECT_EQ(panel->text(), u"5 bytes over limit"_s);
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), warning);
    EXPECT_EQ(panel->toolTip(),
              u"'wil.raw' is 6,100,005 bytes, 5 bytes over GTA2's limit of 6,100,000 bytes: the "
              u"game will load no sounds from it.\nSound 2 is 3 bytes long, an odd number for a "
              u"sound of 2-byte samples: the game plays noise."_s);

    // Back inside, the panel is as before.
    open(games.path(u"wil.sdt"_s));
    EXPECT_NE(panel->palette().color(QPalette::WindowText), warning);
    EXPECT_TRUE(panel->toolTip().isEmpty());
}

} // namespace

} // namespace sondrel
