/*
 * Compares an opened bank with its backup through the main window and checks the column of marks
 * that results: its symbols, tooltips, sorting, selection and filtering. SetUp writes both banks,
 * openWithBackup stores the backup folder before it opens the bank, and waitForMarks lets the
 * comparison finish before marks are read. After an action that starts another comparison,
 * waitForMarks has to be called again, or a test could read marks that are not there yet.
 */
#include "settings/settings_store.h"
#include "support/window_fixture.h"
#include "ui/backup_marks.h"
#include "ui/sound_list_model.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

// A GTA2 bank whose sounds 2 to 7 each differ from the backup in one way: bytes, rate, variation,
// loop start, loop end, and a sound the backup lacks.
class MainWindowMarks : public WindowTest {
protected:
    // Records count from 0 and sounds from 1, so records[2] is sound 3. The bank has seven records
    // and the backup six, which leaves sound 7 without a counterpart.
    void SetUp() override {
        backups.writeBank(u"ste.sdt"_s, backToBack({10, 10, 10, 10, 10, 10}));
        std::vector<TestRecord> records = backToBack({10, 10, 10, 10, 10, 10, 10});
        records[2].sampleRate = 11025;
        records[3].variationRange = 300;
        records[4].loopStart = 4;
        records[5].loopEnd = 8;
        sdt = games.writeBank(u"ste.sdt"_s, records);
        QFile raw(games.path(u"ste.raw"_s));
        ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
        // With 10 bytes a sound, sound 2 takes bytes 10 to 19, so byte 15 changes its data alone
        // and leaves every record as it was.
        raw.seek(15);
        raw.write("x");
    }
    void openWithBackup() {
        SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
        open(sdt);
        waitForMarks();
    }
    void waitForMarks() {
        auto *marks = window().findChild<BackupMarks *>();
        ASSERT_TRUE(marks);
        // The wait keeps the event loop running, and gives up after 10 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !marks->busy(); }, 10000));
    }
    QString mark(int row) { return cell(row, MarkColumn); }
    QString tip(int row) {
        return list()->model()->index(row, MarkColumn).data(Qt::ToolTipRole).toString();
    }
    QStringList marks() {
        QStringList shown;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            shown << mark(row);
        return shown;
    }

    BankFolder backups;
    QString sdt;
};

TEST_F(MainWindowMarks, EachKindOfDifferenceIsMarkedFirstAndSaysWhat) {
    openWithBackup();
    EXPECT_FALSE(list()->isColumnHidden(MarkColumn));
    EXPECT_EQ(list()->header()->visualIndex(MarkColumn), 0);
    EXPECT_LT(list()->columnWidth(MarkColumn), list()->columnWidth(int(Column::Bits)));
    const QString dot = u"\u25CF"_s;
    EXPECT_EQ(marks(), (QStringList{{}, dot, dot, dot, dot, dot, u"+"_s}));
    const QStringList tips{
        {},
        u"Differs from the backup: data"_s,
        u"Differs from the backup: rate 22050 -> 11025"_s,
        u"Differs from the backup: variation 0 -> 300"_s,
        u"Differs from the backup: loop start 0 -> 4"_s,
        u"Differs from the backup: loop end end of sound -> 8"_s,
        u"Not in the backup"_s,
    };
    for (int row = 0; row < tips.size(); ++row)
        EXPECT_EQ(tip(row), tips[row]) << row;
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MainWindowMarks, AChangeMarksItsSoundsAgain) {
    openWithBackup();
    clickRow(0);
    prompter.answers = {Answer::Yes, Answer::Ok};
    trigger(commands().mnuSoundClear);
    waitForMarks();
    EXPECT_EQ(tip(0), u"Differs from the backup: data"_s);

    // Sound 3 differed in its rate alone, so restoring it leaves nothing to report and its tooltip
    // becomes empty.
    clickRow(2);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestore);
    waitForMarks();
    EXPECT_EQ(tip(2), QString());
    // Sounds after the cleared one only moved: their marks stay.
    EXPECT_EQ(tip(1), u"Differs from the backup: data"_s);
    EXPECT_EQ(tip(3), u"Differs from the backup: variation 0 -> 300"_s);

    // Another program puts the backup's bank in place: every sound is compared again.
    QFile::remove(games.path(u"ste.sdt"_s));
    QFile::remove(games.path(u"ste.raw"_s));
    QFile::copy(backups.path(u"ste.sdt"_s), games.path(u"ste.sdt"_s));
    QFile::copy(backups.path(u"ste.raw"_s), games.path(u"ste.raw"_s));
    // The path is the same as before but the files behind it are new, so marks kept by path would
    // be wrong here.
    open(sdt);
    // Not the old bank's marks while the comparison runs.
    EXPECT_EQ(marks(), QStringList(6, QString()));
    waitForMarks();
    EXPECT_EQ(marks(), QStringList(6, QString()));
}

TEST_F(MainWindowMarks, ItsHeaderSortsTheMarkedSoundsFirstThenLast) {
    openWithBackup();
    list()->header()->sectionClicked(MarkColumn);
    // Sounds 2 to 7 are marked and sound 1 is not, so sound 1 comes last.
    EXPECT_EQ(cell(0, int(Column::Index)), u"2"_s);
    EXPECT_EQ(cell(6, int(Column::Index)), u"1"_s);
    list()->header()->sectionClicked(MarkColumn);
    EXPECT_EQ(cell(0, int(Column::Index)), u"1"_s);
    // Reversing the sort swaps the two groups but keeps the order of the numbers within the marked
    // ones: sound 2 follows sound 1, not sound 7.
    EXPECT_EQ(cell(1, int(Column::Index)), u"2"_s);
}

TEST_F(MainWindowMarks, SelectChangedAndTheFilterTakeTheMarkedRows) {
    openWithBackup();
    trigger(commands().mnuEditSelectChanged);
    EXPECT_EQ(panel(1), u"6 sound(s) selected"_s);
    EXPECT_FALSE(list()->selectionModel()->isRowSelected(0));

    auto *field = window().findChild<QLineEdit *>(u"txtFilter"_s);
    field->setText(u"changed"_s);
    EXPECT_EQ(list()->model()->rowCount(), 6);
    // Both words must fit: the row has to be marked and be number 7, the sound the backup lacks.
    field->setText(u"changed 7"_s);
    ASSERT_EQ(list()->model()->rowCount(), 1);
    EXPECT_EQ(mark(0), u"+"_s);
}

TEST_F(MainWindowMarks, WithoutABackupThereIsNoColumnOfMarks) {
    open(sdt);
    // Waiting here too means that a mark arriving late would still be caught.
    waitForMarks();
    EXPECT_TRUE(list()->isColumnHidden(MarkColumn));
    EXPECT_EQ(marks(), QStringList(7, QString()));
    EXPECT_FALSE(commands().mnuEditSelectChanged->isEnabled());
}

} // namespace
} // namespace sondrel
