// Copies of a bank for its backup, through kills of the change before them and of the copy
// itself: a copy is always the bank before or after a change, and a pair is never half written.
#include "store/bank_pair_copy.h"

#include "store/bank_change.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/killed_run.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

using Pair = std::pair<QByteArray, QByteArray>;

// Holds a bank of twelve sounds and a backup folder beside it. The tests first count the file
// steps of a whole run, then repeat the work once for each step with a kill or an error at that
// step. Both files are compared as one pair, so a new index beside old data matches no known
// state. A round is only comparable with the others if it starts from the same files, which is why
// the loops write the starting files again.
class BankPairCopy : public testing::Test {
protected:
    // The backup folder has to exist before a copy is made or an old pair is written there. before
    // is read last, once the bank is on disk.
    void SetUp() override {
        QDir().mkpath(folder.path(u"backup"_s));
        sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack(std::vector<int32_t>(12, 500)));
        before = bankFiles();
    }

    Pair bankFiles() const {
        return {readFileBytes(sdtPath), readFileBytes(folder.path(u"ste.raw"_s))};
    }
    Pair backupFiles() const { return {readFileBytes(copy.sdtTo), readFileBytes(copy.rawTo)}; }
    // Hidden files are listed too, so a leftover with a dotted name fails the comparison. QDir
    // sorts by name, hence raw before sdt in the expected lists.
    QStringList backupFolder() const {
        return QDir(folder.path(u"backup"_s)).entryList(QDir::Files | QDir::Hidden);
    }
    void putBack(const Pair &files) const {
        folder.write(u"ste.sdt"_s, files.first);
        folder.write(u"ste.raw"_s, files.second);
    }

    // Sound 11 three times as long: a change near the end, in place.
    bool change(FileOps &ops) const {
        // Opened anew on each call, so the change starts from what is on disk at that moment.
        SoundBank bank = openBankOrFail(sdtPath, folder.folder());
        const QByteArray data(1500, 'n');
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        // Index 10 is the eleventh sound, as indexes count from zero.
        return writeBankChange(bank, {{10, {}, SampleData{&buffer, 0, data.size()}, {}}}, ops).ok();
    }

    // Runs what in a child that dies at its step'th file step; the number of steps when whole.
    template <typename Work> static int countSteps(Work work) {
        int steps = 0;
        FileOps counting;
        // The comma expression counts the step and yields 0, which injects no error, so the work
        // runs to its end. Its effect stays on disk, and callers must put the files back.
        counting.faultHook = [&] { return ++steps, 0; };
        EXPECT_TRUE(work(counting));
        return steps;
    }

    BankFolder folder;
    QString sdtPath;
    Pair before;
    // Built from folder when the fixture is constructed, so folder has to be declared before it.
    PairCopy copy{folder.path(u"ste.sdt"_s), folder.path(u"ste.raw"_s),
                  folder.path(u"backup/ste.sdt"_s), folder.path(u"backup/ste.raw"_s)};
};

TEST_F(BankPairCopy, ACopyAfterAChangeKilledAtAnyStepIsTheBankBeforeOrAfter) {
    // Counting also carries the change out, so the next line can read the changed bank from disk.
    const int steps = countSteps([&](FileOps &ops) { return change(ops); });
    const Pair after = bankFiles();
    putBack(before);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "change killed at step " << killed << " of " << steps);
        runKilledAtStep(killed, [&](FileOps &ops) { return change(ops); });
        FileOps ops;
        ASSERT_EQ(copyBankPair(copy, ops), CopyOutcome::Copied);
        const Pair copied = backupFiles();
        // An assertion that stops the test, because the count below takes whatever is not before
        // to be after.
        ASSERT_TRUE(copied == before || copied == after);
        (copied == before ? sawBefore : sawAfter) += 1;
        // The copy may not hold one state while the bank is left in the other.
        EXPECT_EQ(bankFiles(), copied);
        EXPECT_EQ(backupFolder(), (QStringList{u"ste.raw"_s, u"ste.sdt"_s}));
        putBack(before);
    }
    // Kills must have landed on both sides of the deciding moment, or the loop would have shown
    // only one outcome.
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

TEST_F(BankPairCopy, ACopyKilledAtAnyStepLeavesNothingHalfDoneAfterTheNextCopy) {
    // One sound of 7 bytes with 7 bytes of data, so the old pair is consistent and differs from
    // the twelve-sound bank.
    const Pair old{encodeRecords(GameKind::Gta2, backToBack({7})), QByteArray(7, 'o')};
    const auto writeOld = [&] {
        folder.write(u"backup/ste.sdt"_s, old.first);
        folder.write(u"backup/ste.raw"_s, old.second);
    };
    writeOld();
    const int steps =
        countSteps([&](FileOps &ops) { return copyBankPair(copy, ops) == CopyOutcome::Copied; });
    // The counting run has replaced the old pair, so it is written again before the first kill.
    writeOld();
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "copy killed at step " << killed << " of " << steps);
        runKilledAtStep(
            killed, [&](FileOps &ops) { return copyBankPair(copy, ops) == CopyOutcome::Copied; });
        // What a reader of the backup sees: the old pair or the new, never one of each.
        ASSERT_TRUE(finishUnfinishedChange(copy.sdtTo, copy.rawTo).ok());
        const Pair seen = backupFiles();
        EXPECT_TRUE(seen == old || seen == before);
        EXPECT_EQ(backupFolder(), (QStringList{u"ste.raw"_s, u"ste.sdt"_s}));
        FileOps ops;
        // Whatever the kill left, a plain copy afterwards must go through.
        ASSERT_EQ(copyBankPair(copy, ops), CopyOutcome::Copied);
        EXPECT_EQ(backupFiles(), before);
        writeOld();
    }
}

TEST_F(BankPairCopy, AFailureAtAnyStepLeavesTheOldPairWhole) {
    const Pair old{encodeRecords(GameKind::Gta2, backToBack({7})), QByteArray(7, 'o')};
    folder.write(u"backup/ste.sdt"_s, old.first);
    folder.write(u"backup/ste.raw"_s, old.second);
    const int steps =
        countSteps([&](FileOps &ops) { return copyBankPair(copy, ops) == CopyOutcome::Copied; });
    for (int failing = 1; failing <= steps; ++failing) {
        SCOPED_TRACE(testing::Message() << "step " << failing << " of " << steps);
        folder.write(u"backup/ste.sdt"_s, old.first);
        folder.write(u"backup/ste.raw"_s, old.second);
        FileOps ops;
        int step = 0;
        // Only one step fails: with failing at 3, steps 1 and 2 return 0, step 3 returns ENOSPC
        // and later steps return 0 again.
        ops.faultHook = [&] { return ++step == failing ? ENOSPC : 0; };
        const CopyOutcome outcome = copyBankPair(copy, ops);
        ASSERT_TRUE(finishUnfinishedChange(copy.sdtTo, copy.rawTo).ok());
        // Checked after finishing, so a copy that reported failure must not turn into the new pair
        // later.
        EXPECT_EQ(backupFiles(), outcome == CopyOutcome::Copied ? before : old);
        EXPECT_EQ(backupFolder(), (QStringList{u"ste.raw"_s, u"ste.sdt"_s}));
    }
}

} // namespace

} // namespace sondrel
