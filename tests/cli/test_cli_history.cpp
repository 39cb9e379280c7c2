// history, undo and redo from the command line, sharing the history of the commands that change
// the bank.
#include "support/bank_fixture.h"
#include "support/cli_runner.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Each test starts with a new bank of three sounds and compares whole states of its files around
// the commands.
class CliHistory : public testing::Test {
protected:
    void SetUp() override {
        clearSettings();
        bank = games.writeBank(u"ste.sdt"_s, backToBack({100, 200, 300}));
    }
    // Index and data file together, so that one comparison covers both halves of the bank.
    std::pair<QByteArray, QByteArray> files() const {
        return {readFileBytes(bank), readFileBytes(games.path(u"ste.raw"_s))};
    }

    BankFolder games;
    QString bank;
};

TEST_F(CliHistory, UndoAndRedoAskFirstAndBringBackEachState) {
    const auto before = files();
    ASSERT_EQ(runSondrelCli({u"clear"_s, bank, u"1"_s, u"3"_s, u"--yes"_s}).exitCode, 0);
    const auto after = files();
    // Without a real change here, the comparisons with 'before' and 'after' below would prove
    // nothing.
    ASSERT_NE(after, before);

    const CliRun listed = runSondrelCli({u"history"_s, bank});
    EXPECT_EQ(listed.exitCode, 0);
    // The listing ends with a newline, which would otherwise count as an empty second line.
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    const QStringList cells = lines.front().split(u'\t');
    // The cells are number, time and title, parted by tabs; the count is asserted because cells[2]
    // is read below.
    ASSERT_GE(cells.size(), 3);
    EXPECT_EQ(cells[0], u"1"_s);
    EXPECT_TRUE(QDateTime::fromString(cells[1], Qt::ISODate).isValid()) << cells[1].toStdString();
    EXPECT_EQ(cells[2], u"Clear 2 sounds"_s);

    const CliRun declined = runSondrelCli({u"undo"_s, bank});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains(u"Do you want to undo Clear 2 sounds?"_s))
        << declined.err.toStdString();
    EXPECT_EQ(files(), after);

    ASSERT_EQ(runSondrelCli({u"undo"_s, bank, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(files(), before);
    const CliRun redo = runSondrelCli({u"redo"_s, bank});
    EXPECT_EQ(redo.exitCode, 1);
    EXPECT_TRUE(redo.err.contains(u"Do you want to redo Clear 2 sounds?"_s));
    ASSERT_EQ(runSondrelCli({u"redo"_s, bank, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(files(), after);
}

TEST_F(CliHistory, UndoFailsAndChangesNothingWhenTheBankWasChangedOutside) {
    ASSERT_EQ(runSondrelCli({u"clear"_s, bank, u"2"_s, u"--yes"_s}).exitCode, 0);
    // Four bytes appended without a command: the data file no longer matches what the recorded
    // change left.
    games.write(u"ste.raw"_s, readFileBytes(games.path(u"ste.raw"_s)) + "more");
    const auto outside = files();
    const CliRun refused = runSondrelCli({u"undo"_s, bank, u"--yes"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"The bank was changed outside Sondrel after this change."_s))
        << refused.err.toStdString();
    EXPECT_EQ(files(), outside);

    // The failed undo took nothing back, so there is nothing to redo.
    const CliRun nothing = runSondrelCli({u"redo"_s, bank, u"--yes"_s});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(files(), outside);
}

TEST_F(CliHistory, UndoToGoesBackSeveralChangesAtOnceAfterOneQuestion) {
    // The states are counted from the untouched bank: 'first' is before any change, 'second' after
    // change 1, 'fourth' after change 3.
    const auto first = files();
    ASSERT_EQ(runSondrelCli({u"clear"_s, bank, u"1"_s, u"3"_s, u"--yes"_s}).exitCode, 0);
    const auto second = files();
    ASSERT_EQ(runSondrelCli({u"pitch"_s, bank, u"1"_s, u"2"_s, u"--rate"_s, u"8000"_s, u"--yes"_s})
                  .exitCode,
              0);
    ASSERT_EQ(runSondrelCli({u"clear"_s, bank, u"2"_s, u"3"_s, u"--yes"_s}).exitCode, 0);
    const auto fourth = files();

    // --to names the oldest change to undo, itself included: 2 takes back changes 3 and 2 and
    // leaves the state after change 1.
    const CliRun declined = runSondrelCli({u"undo"_s, bank, u"--to"_s, u"2"_s});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(
        declined.err.contains(u"Do you want to undo Pitch 2 sounds and the change after it?"_s))
        << declined.err.toStdString();
    EXPECT_EQ(files(), fourth);
    const CliRun missing = runSondrelCli({u"undo"_s, bank, u"--to"_s, u"4"_s, u"--yes"_s});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"The bank's history has no change 4."_s));
    // Changes count from 1, so 0 is wrong usage (2), while 4 is a well-formed number that the
    // history lacks (1).
    EXPECT_EQ(runSondrelCli({u"undo"_s, bank, u"--to"_s, u"0"_s}).exitCode, 2);

    ASSERT_EQ(runSondrelCli({u"undo"_s, bank, u"--to"_s, u"2"_s, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(files(), second);
    const QStringList lines =
        runSondrelCli({u"history"_s, bank}).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Newest first: changes 3 and 2 stay listed, marked as undone, and change 1 comes last without
    // a mark.
    EXPECT_TRUE(lines[0].endsWith(u"\t(undone)"_s));
    EXPECT_TRUE(lines[1].endsWith(u"\t(undone)"_s));
    EXPECT_TRUE(lines[2].endsWith(u"Clear 2 sounds"_s));
    // Changes 2 and 3 are already undone, so only change 1 is left to take back.
    ASSERT_EQ(runSondrelCli({u"undo"_s, bank, u"--to"_s, u"1"_s, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(files(), first);
}

} // namespace

} // namespace sondrel
