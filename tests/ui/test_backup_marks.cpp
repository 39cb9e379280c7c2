/*
 * Checks which sounds are marked as differing from the backup while the bank's file changes under
 * a running comparison. Comparisons finish in the background, so each test starts one, waits in
 * settled() and then reads the indexes through marked(). Indexes count from 0: the sound whose
 * rate differs from the start is index 1.
 */
#include "ui/backup_marks.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

// A GTA2 bank of four sounds against a backup whose sound 2 has another rate.
class BackupMarksTest : public testing::Test {
protected:
    BackupMarksTest() {
        std::vector<TestRecord> original = backToBack({10, 10, 10, 10});
        original[1].sampleRate = 8000;
        backups.writeBank(u"ste.sdt"_s, original);
        session.bank = openBankOrFail(games.writeBank(u"ste.sdt"_s, backToBack({10, 10, 10, 10})),
                                      games.folder());
        // The base is the path without an extension; the backup's ste.sdt and ste.raw share it.
        session.changes.BankBackupBase = backups.path(u"ste"_s);
    }
    bool settled() {
        // Runs the event loop while it waits; false when the comparison is still busy after ten
        // seconds.
        return QTest::qWaitFor([&] { return !marks.busy(); }, 10000);
    }
    std::vector<int> marked() {
        std::vector<int> indexes;
        for (const SoundDifference &difference : marks.marks().all())
            indexes.push_back(difference.index);
        return indexes;
    }
    // Another rate for the sound in the bank's file and records, as a change leaves them.
    void changeRate(int index, int32_t rate) {
        // records keeps earlier changes, so a second call adds to the first instead of undoing it.
        // Reading the file back keeps the session's records equal to what is on disk.
        records[index].sampleRate = rate;
        games.write(u"ste.sdt"_s, encodeRecords(GameKind::Gta2, records));
        session.bank.records = openBankOrFail(games.path(u"ste.sdt"_s), games.folder()).records;
    }

    std::vector<TestRecord> records = backToBack({10, 10, 10, 10});
    BankFolder games;
    BankFolder backups;
    BankSession session;
    // Declared after session, which it refers to, so it is made later and destroyed earlier.
    BackupMarks marks{session};
};

TEST_F(BackupMarksTest, AChangeWhileAComparisonRunsIsComparedAfterIt) {
    marks.compareAll();
    // No events have run since compareAll(), so the change below falls within the comparison.
    ASSERT_TRUE(marks.busy());
    changeRate(3, 8000);
    marks.compareSounds({3});
    ASSERT_TRUE(settled());
    EXPECT_EQ(marked(), (std::vector<int>{1, 3}));
    // The backup's rate comes first, then the bank's.
    EXPECT_EQ(differenceText(*marks.marks().find(3)), u"rate 22050 -> 8000"_s);

    // Sound 1 now has the backup's 8000 and sound 3 is back at 22050, so both marks must go.
    changeRate(1, 8000);
    changeRate(3, 22050);
    marks.compareSounds({3, 1});
    ASSERT_TRUE(settled());
    EXPECT_EQ(marked(), std::vector<int>{});
}

TEST_F(BackupMarksTest, TheSameFilesUnchangedAreNotComparedAgain) {
    marks.compareAll();
    ASSERT_TRUE(settled());
    marks.compareAll();
    EXPECT_FALSE(marks.busy());
    EXPECT_EQ(marked(), std::vector<int>{1});

    // A backup that cannot be read marks nothing.
    QFile::remove(backups.path(u"ste.raw"_s));
    // The missing file counts as a change, so this comparison does run, and its empty result
    // replaces the mark on sound 1.
    marks.compareAll();
    ASSERT_TRUE(settled());
    EXPECT_EQ(marked(), std::vector<int>{});
}

TEST_F(BackupMarksTest, WhatRanBeforeTheBankClosedIsDropped) {
    marks.compareAll();
    // Cleared while the comparison is still running: its result, which would mark sound 1, must
    // not turn up once it ends.
    marks.clear();
    session.changes.BankBackupBase.clear();
    ASSERT_TRUE(settled());
    EXPECT_EQ(marked(), std::vector<int>{});
    // Without a backup base there is nothing to compare with, so no comparison starts.
    marks.compareAll();
    EXPECT_FALSE(marks.busy());
}

} // namespace
} // namespace sondrel
