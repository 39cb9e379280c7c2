// The History dialog over the real window: the changes newest first, going back several at once,
// clearing after a question, and what the size limit dropped.
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "support/window_fixture.h"
#include "ui/history_dialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Opens a bank of four sounds of 100 to 400 bytes, named line by line from the .sdf text, so
// clearing row 0 is listed as "Clear 'Door open'".
class HistoryDialogTest : public WindowTest {
protected:
    void SetUp() override {
        program.write(u"ste.sdf"_s, "Door open\nEngine\nHorn\nSiren\n");
        trigger(commands().mnuPlayAutoPlay);
        open(games.writeBank(u"ste.sdt"_s, backToBack({100, 200, 300, 400})));
    }
    // Clears one sound through the menu command. The answers are set afresh each time, which drops
    // an Ok left over from a call that showed no backup warning.
    void clear(int row) {
        list()->clearSelection();
        list()->selectionModel()->setCurrentIndex(list()->model()->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        prompter.answers = {Answer::Yes, Answer::Ok}; // the question, and the backup warning once
        trigger(commands().mnuSoundClear);
    }
    // Runs inside the open dialog, then closes it.
    void withDialog(const std::function<void(HistoryDialog &)> &work) {
        // Queued before the command because the command returns only when the dialog has closed;
        // that also keeps the captured work alive while it runs.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<HistoryDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            work(*dialog);
            dialog->reject();
        });
        trigger(commands().mnuEditHistory);
    }
    // Gives the texts of column 1 from the top row down, so a comparison checks the order as well
    // as the names.
    static QStringList changes(HistoryDialog &dialog) {
        auto *rows = dialog.findChild<QTreeWidget *>(u"lvwHistory"_s);
        QStringList names;
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            names << rows->topLevelItem(i)->text(1);
        return names;
    }
    static QPushButton *button(HistoryDialog &dialog, const QString &name) {
        return dialog.findChild<QPushButton *>(name);
    }
    static void choose(HistoryDialog &dialog, int row) {
        auto *rows = dialog.findChild<QTreeWidget *>(u"lvwHistory"_s);
        rows->setCurrentItem(rows->topLevelItem(row));
    }
};

// Goes back in two steps, first over two changes and then over the last one, and empties the
// history at the end.
TEST_F(HistoryDialogTest, GoesBackToBeforeAChosenChangeInOneAndClearsAfterAQuestion) {
    const QByteArray raw = readFileBytes(games.path(u"ste.raw"_s));
    clear(0);
    clear(1);
    clear(2);
    ASSERT_EQ(cell(2, 1), u"0 bytes"_s);

    withDialog([&](HistoryDialog &dialog) {
        EXPECT_EQ(changes(dialog),
                  (QStringList{u"Clear 'Horn'"_s, u"Clear 'Engine'"_s, u"Clear 'Door open'"_s}));
        auto *rows = dialog.findChild<QTreeWidget *>(u"lvwHistory"_s);
        EXPECT_EQ(rows->topLevelItem(0)->text(2), u"1"_s);
        EXPECT_TRUE(rows->topLevelItem(0)->text(3).endsWith(u" bytes"_s));
        EXPECT_FALSE(rows->topLevelItem(0)->text(0).isEmpty());
        EXPECT_FALSE(dialog.findChild<QLabel *>(u"lblDropped"_s)->isVisibleTo(&dialog));

        // Row 1 is the clearing of 'Engine'. Going back to before it must also undo the newer
        // 'Horn' above it, while 'Door open' below stays done.
        choose(dialog, 1);
        ASSERT_TRUE(button(dialog, u"cmdGoBack"_s)->isEnabled());
        button(dialog, u"cmdGoBack"_s)->click();
        EXPECT_EQ(changes(dialog),
                  (QStringList{u"Clear 'Horn' (undone)"_s, u"Clear 'Engine' (undone)"_s,
                               u"Clear 'Door open'"_s}));
        // Row 0 is already undone, so there is nothing to go back over: the button is disabled and
        // its tooltip points to Redo.
        choose(dialog, 0);
        EXPECT_FALSE(button(dialog, u"cmdGoBack"_s)->isEnabled());
        EXPECT_EQ(button(dialog, u"cmdGoBack"_s)->toolTip(),
                  u"This change is undone already; Redo makes it again."_s);
    });
    // Only sound 0 is still empty; sounds 1 and 2 have their 200 and 300 bytes again. Redo offers
    // 'Engine' before 'Horn', as changes are made again in the order they were first made.
    EXPECT_EQ(cell(0, 1), u"0 bytes"_s);
    EXPECT_EQ(cell(1, 1), u"200 bytes"_s);
    EXPECT_EQ(cell(2, 1), u"300 bytes"_s);
    EXPECT_EQ(commands().mnuEditRedo->text(), u"Re&do Clear 'Engine'"_s);

    withDialog([&](HistoryDialog &dialog) {
        // The oldest change is the only one not yet undone, so going back over it must restore the
        // raw file byte for byte.
        choose(dialog, 2);
        button(dialog, u"cmdGoBack"_s)->click();
        EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), raw);

        // A No keeps all three rows, undone ones included; only the Yes below empties the list.
        prompter.answers = {Answer::No};
        button(dialog, u"cmdClear"_s)->click();
        EXPECT_EQ(changes(dialog).size(), 3);
        prompter.answers = {Answer::Yes};
        button(dialog, u"cmdClear"_s)->click();
        EXPECT_TRUE(changes(dialog).isEmpty());
        EXPECT_FALSE(button(dialog, u"cmdClear"_s)->isEnabled());
    });
    // The prompter also holds the questions asked by the earlier clears, so the one about the
    // history is the last.
    ASSERT_FALSE(prompter.questions.empty());
    EXPECT_EQ(prompter.questions.back().text,
              u"Do you want to clear the history of 'ste.sdt'? Its changes can then no longer be "
              u"undone."_s);
    EXPECT_EQ(prompter.questions.back().defaultAnswer, Answer::No);
    // Clearing the history takes the undone changes too, so Redo goes along with Undo.
    EXPECT_FALSE(commands().mnuEditRedo->isEnabled());
    EXPECT_EQ(commands().mnuEditUndo->toolTip(), u"There is nothing to undo."_s);
}

// With a limit of 1 byte no two changes fit together, yet the newest is kept even though it is
// over the limit. Three clears therefore leave one row and a count of 2 dropped.
TEST_F(HistoryDialogTest, SaysHowManyChangesTheSizeLimitDropped) {
    SettingsStore().save(settings::HistorySizeLimit, u"1"_s);
    clear(0);
    clear(1);
    clear(2);
    withDialog([&](HistoryDialog &dialog) {
        EXPECT_EQ(changes(dialog), QStringList{u"Clear 'Horn'"_s});
        auto *dropped = dialog.findChild<QLabel *>(u"lblDropped"_s);
        EXPECT_TRUE(dropped->isVisibleTo(&dialog));
        EXPECT_EQ(dropped->text(),
                  u"2 older changes were dropped to keep the history under 1 bytes."_s);
    });
}

// Covers none, one and several: 0 gives no text, and 1 takes the singular. Sizes count in steps of
// 1024, so 300 << 20 bytes reads as 300 MB. The fixed locale keeps the machine's own number format
// out of the expected text.
TEST(HistoryDroppedText, NamesTheCountAndTheLimit) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(droppedText(0, DefaultHistoryLimit, english), QString());
    EXPECT_EQ(droppedText(1, DefaultHistoryLimit, english),
              u"1 older change was dropped to keep the history under 2 GB."_s);
    EXPECT_EQ(droppedText(12, qint64(300) << 20, english),
              u"12 older changes were dropped to keep the history under 300 MB."_s);
}

} // namespace

} // namespace sondrel
