/*
 * Checks how the main window marks sounds, banks and paks that differ from a backup folder. The
 * fixture writes two nearly equal folders and stores one of them as the backup setting; each test
 * then opens the other, waits until SaBackupMarks is no longer busy and reads texts and tooltips
 * from the models behind the sound list and the bank tree. Clear, Restore, Undo and Headroom
 * change sounds and so call for a new comparison: waitForMarks() must come between such a command
 * and the next look at the marks.
 */
#include "settings/settings_store.h"
#include "support/sa_fixture.h"
#include "support/window_fixture.h"
#include "ui/drag_drop_list_view.h"
#include "ui/sa_backup_marks.h"
#include "ui/sa_folder_view.h"
#include "ui/sa_sound_list_model.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

const QString Dot = u"\u25CF"_s;

// Bank 0's sounds each differ from the backup in one way, one more is new; bank 1 and bank 2 are
// as the backup has them.
class MainWindowSaMarks : public WindowTest {
protected:
    void SetUp() override {
        // The leading number of each entry is the pak, 0 for FEET and 1 for GENRL, and the bank
        // number is the entry's place in the list: banks 0 and 2 lie in GENRL, bank 1 in FEET.
        saved.write({u"FEET"_s, u"GENRL"_s},
                    {{1, {{100, -1, 22050, 0}, {300, 5, 11025, -150}, {200, -1, 44100, 0}}},
                     {0, {{40, -1, 8000, 0}}},
                     {1, {{30}}}});
        changed.write(
            {u"FEET"_s, u"GENRL"_s},
            {{1,
              {{100, -1, 22050, 0}, {300, 5, 8000, -150}, {200, 10, 44100, 0}, {50, -1, 22050, 0}}},
             {0, {{40, -1, 8000, 0}}},
             {1, {{30}}}});
        // Changes one byte in the data of bank 0's first sound, whose record is the same in both
        // folders, so that only a comparison of the data can tell them apart.
        changed.patch(changed.pak(u"GENRL"_s), 4804 + 3, "x");
        SettingsStore().save(settings::BackupDirSA, saved.audio());
    }
    void openAndWait() {
        open(changed.audio());
        waitForMarks();
    }
    // The ASSERTs leave only this function, not the test that called it. The wait also ends at
    // once if busy() is still false, so the comparison must have begun by the time a command
    // returns.
    void waitForMarks() {
        auto *marks = window().findChild<SaBackupMarks *>();
        ASSERT_TRUE(marks);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !marks->busy(); }, 10000));
    }
    SaFolderView *view() { return window().findChild<SaFolderView *>(); }
    QTreeView *sounds() { return view()->soundList(); }
    QModelIndex markAt(int row) { return sounds()->model()->index(row, SaMarkColumn); }
    QStringList marks() {
        QStringList shown;
        for (int row = 0; row < sounds()->model()->rowCount(); ++row)
            shown << markAt(row).data().toString();
        return shown;
    }
    QStringList tips() {
        QStringList shown;
        for (int row = 0; row < sounds()->model()->rowCount(); ++row)
            shown << markAt(row).data(Qt::ToolTipRole).toString();
        return shown;
    }
    // Each bank's mark in the banks list, by bank number.
    QStringList bankMarks() {
        QStringList shown(3);
        const QAbstractItemModel *tree = view()->bankTree()->model();
        for (int pak = 0; pak < tree->rowCount(); ++pak) {
            const QModelIndex pakIndex = tree->index(pak, 0);
            // The role holds the bank number, which puts the marks in bank order although the tree
            // lists bank 1 first, under FEET. The list has room for banks 0 to 2 only.
            for (int row = 0; row < tree->rowCount(pakIndex); ++row)
                shown[tree->index(row, 0, pakIndex).data(Qt::UserRole + 2).toInt()] =
                    tree->index(row, 1, pakIndex).data().toString();
        }
        return shown;
    }

    SaFolderFixture saved;
    SaFolderFixture changed;
};

TEST_F(MainWindowSaMarks, EachKindOfDifferenceIsMarkedWithWhatAndSoIsItsBank) {
    openAndWait();
    view()->choose(0);
    EXPECT_FALSE(sounds()->isColumnHidden(SaMarkColumn));
    EXPECT_EQ(sounds()->header()->visualIndex(SaMarkColumn), 0);
    EXPECT_EQ(marks(), (QStringList{Dot, Dot, Dot, u"+"_s}));
    // Each tip names only the field that differs. Sound 3 goes from loop start -1, shown as "no
    // loop", to 10, shown as 20.
    EXPECT_EQ(tips(), (QStringList{u"Differs from the backup: data"_s,
                                   u"Differs from the backup: rate 11025 -> 8000"_s,
                                   u"Differs from the backup: loop start no loop -> 20"_s,
                                   u"Not in the backup"_s}));
    EXPECT_EQ(bankMarks(), (QStringList{Dot, {}, {}}));
    const QModelIndex bank0 =
        view()->bankTree()->model()->index(0, 1, view()->bankTree()->model()->index(1, 0));
    EXPECT_EQ(bank0.data(Qt::ToolTipRole).toString(),
              u"Holds sounds that differ from the backup"_s);
    // So is the pak holding it, FEET not.
    const QAbstractItemModel *tree = view()->bankTree()->model();
    EXPECT_EQ(tree->index(1, 1).data().toString(), Dot);
    EXPECT_EQ(tree->index(1, 1).data(Qt::ToolTipRole).toString(),
              u"Holds banks whose sounds differ from the backup"_s);
    EXPECT_EQ(tree->index(0, 1).data().toString(), QString());
    // A click on the mark chooses its bank.
    view()->choose(1);
    view()->bankTree()->setCurrentIndex(bank0);
    EXPECT_EQ(view()->currentBank(), 0);
    EXPECT_EQ(sounds()->model()->rowCount(), 4);
    EXPECT_TRUE(prompter.messages.empty());

    // A bank as the backup has it: nothing to select.
    view()->choose(1, 0);
    EXPECT_EQ(marks(), QStringList{QString()});
    // Sound 0 of bank 1 is selected at this point, so an empty result shows that the command
    // replaces the selection.
    trigger(commands().mnuEditSelectChanged);
    EXPECT_TRUE(view()->selectedSounds().empty());
}

TEST_F(MainWindowSaMarks, SelectChangedTheFilterAndTheHeaderTakeTheMarkedSounds) {
    openAndWait();
    view()->choose(0, 0);
    // Sound 2 as the backup has it leaves it unmarked.
    prompter.answers = {Answer::Yes};
    view()->choose(0, 1);
    trigger(commands().mnuSoundRestore);
    waitForMarks();
    ASSERT_EQ(marks(), (QStringList{Dot, {}, Dot, u"+"_s}));

    trigger(commands().mnuEditSelectChanged);
    EXPECT_EQ(view()->selectedSounds(), (std::vector<int>{0, 2, 3}));
    QTest::mouseClick(sounds()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(sounds()->header()->sectionViewportPosition(SaMarkColumn) + 3, 5));
    // The restored sound 2 is the only one without a mark and sorts behind the three marked ones,
    // into the last row.
    EXPECT_EQ(sounds()->model()->index(3, 4).data().toString(), u"2"_s);
    view()->filterField()->setText(u"changed"_s);
    EXPECT_EQ(sounds()->model()->rowCount(), 3);
    // Marks found again under that filter keep the sounds chosen.
    view()->selectSounds({2, 3});
    inDialog(commands().mnuSoundHeadroom, u"frmSaHeadroom"_s, [&](QDialog &dialog) {
        type(dialog, u"txtHeadroom"_s, u"-1"_s);
        press(dialog, u"cmdOK"_s);
    });
    waitForMarks();
    EXPECT_EQ(sounds()->model()->rowCount(), 3);
    // Only rows 0 to 2 are left under the filter, so the 3 cannot be a row: selectSounds() and
    // selectedSounds() count the sounds of the bank.
    EXPECT_EQ(view()->selectedSounds(), (std::vector<int>{2, 3}));
    view()->filterField()->clear();
    EXPECT_EQ(sounds()->model()->rowCount(), 4);
}

TEST_F(MainWindowSaMarks, AChangeMarksItsBankAgain) {
    openAndWait();
    view()->choose(1, 0);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundClear);
    waitForMarks();
    EXPECT_EQ(tips(), QStringList{u"Differs from the backup: data"_s});
    EXPECT_EQ(bankMarks(), (QStringList{Dot, Dot, {}}));

    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestoreAll);
    waitForMarks();
    // gtest evaluates the streamed text only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    EXPECT_EQ(marks(), QStringList{QString()});
    EXPECT_EQ(bankMarks(), (QStringList{Dot, {}, {}}));

    // An undo of another bank's change marks that bank again.
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundClear);
    waitForMarks();
    ASSERT_EQ(bankMarks(), (QStringList{Dot, Dot, {}}));
    view()->choose(2);
    prompter.answers = {Answer::Yes, Answer::Yes};
    trigger(commands().mnuEditUndo);
    waitForMarks();
    EXPECT_EQ(bankMarks(), (QStringList{Dot, {}, {}}));
    // Drops whatever the undo left here, since the check of Restore All below counts exactly one
    // message.
    prompter.messages.clear();

    // The backup lacks a sound of bank 0: Restore All refuses it and marks stay.
    view()->choose(0);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestoreAll);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The message counts banks from 0 but sounds from 1, so "sound 4" is index 3. The refusal
    // covers the whole bank: the three sounds that the backup does have are not restored either.
    EXPECT_EQ(prompter.messages[0].second, u"The backup has no sound 4 of bank 0."_s);
    waitForMarks();
    EXPECT_EQ(marks(), (QStringList{Dot, Dot, Dot, u"+"_s}));
}

TEST_F(MainWindowSaMarks, AFolderOpenedAgainUnchangedIsNotComparedAgain) {
    openAndWait();
    auto *marks = window().findChild<SaBackupMarks *>();
    open(changed.audio());
    EXPECT_FALSE(marks->busy());
    EXPECT_EQ(bankMarks(), (QStringList{Dot, {}, {}}));

    // Another program changes bank 1: the next open compares again.
    const SaFolder folder = readSaFolder(changed.audio()).value();
    changed.patch(changed.pak(u"FEET"_s), folder.banks[1].soundStart(0), "!");
    open(changed.audio());
    // Checked before any waiting: open() itself has to start the comparison, which waitForMarks()
    // relies on.
    EXPECT_TRUE(marks->busy());
    waitForMarks();
    EXPECT_EQ(bankMarks(), (QStringList{Dot, Dot, {}}));
}

TEST_F(MainWindowSaMarks, TheOptionsLeaveTheFoldersBackupAsItIs) {
    openAndWait();
    inDialog(commands().mnuEditOptions, u"frmOptions"_s,
             [&](QDialog &dialog) { press(dialog, u"cmdOK"_s); });
    EXPECT_EQ(window().state().session.changes.BankBackupBase, saved.audio());
    view()->choose(0);
    EXPECT_EQ(marks(), (QStringList{Dot, Dot, Dot, u"+"_s}));
}

TEST_F(MainWindowSaMarks, WithoutABackupThereAreNoMarks) {
    SettingsStore().save(settings::BackupDirSA, QString());
    openAndWait();
    view()->choose(0);
    EXPECT_TRUE(sounds()->isColumnHidden(SaMarkColumn));
    EXPECT_TRUE(view()->bankTree()->isColumnHidden(1));
    // The column is hidden but still in the model, so each of the four sounds reads as an empty
    // text.
    EXPECT_EQ(marks(), QStringList(4, QString()));
    EXPECT_FALSE(commands().mnuEditSelectChanged->isEnabled());
}

} // namespace
} // namespace sondrel
