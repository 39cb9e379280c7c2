// The engine's progress: bytes counted for each way of writing, and a cancel that is heeded up to
// the moment the change is decided and then leaves the bank as it was.
#include "store/bank_change.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Records what the engine reports, and asks it to stop once a number of bytes is done.
class WatchingProgress : public Progress {
public:
    // With the default of -1 the run is never cancelled.
    explicit WatchingProgress(qint64 cancelAt = -1) : cancelAt(cancelAt) {}
    void setItem(const QString &newItem) override { items.append(newItem); }
    void setBytes(qint64 newDone, qint64 newTotal) override {
        done = newDone;
        total = newTotal;
        ++reports;
    }
    void setCancellable(bool can) override { cancellable = can; }
    // Depends only on the last count reported: with cancelAt at 1,000,000 it turns true at the
    // first report of that many bytes or more.
    bool cancelled() const override { return cancelAt >= 0 && done >= cancelAt; }

    QStringList items;
    qint64 done = 0;
    qint64 total = 0;
    int reports = 0;
    // Starts true, so finding it false shows that the engine withdrew the permission.
    bool cancellable = true;

private:
    qint64 cancelAt;
};

struct WriteWay {
    const char *name;
    WriteMethod method;
};

// GoogleTest finds this by its name and prints the way's name instead of the struct's raw bytes.
void PrintTo(const WriteWay &way, std::ostream *out) {
    *out << way.name;
}

// Each TEST_P runs once for each way of writing, on a fresh bank. The names lie in the program
// folder and the bank in another, so folderEntries sees only what happens beside the bank.
class ChangeProgress : public testing::TestWithParam<WriteWay> {
protected:
    void SetUp() override {
        // Large enough for several pieces of the engine's copy.
        program.write(u"sfx.sdf"_s, "Door\nEngine\nHorn\n");
        // The sounds make 6,500,000 bytes of data, with the one to be replaced at the very start.
        const QString sdt =
            games.writeBank(u"sfx.sdt"_s, backToBack({3'000'000, 2'000'000, 1'500'000}));
        bank = openBankOrFail(sdt, program.folder());
        // 2,500,000 bytes for a sound of 3,000,000, and well past the 1,000,000 at which the tests
        // cancel.
        newData.setData(QByteArray(2'500'000, 'n'));
        newData.open(QIODevice::ReadOnly);
        // Points at newData, a member, so the source stays alive and open for as long as the
        // change is used.
        change = SoundChange{0, {}, SampleData{&newData, 0, newData.size()}, {}};
    }
    QStringList folderEntries() {
        return QDir(games.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    BankFolder program, games;
    SoundBank bank;
    QBuffer newData;
    SoundChange change;
    FileOps ops;
};

TEST_P(ChangeProgress, CountsEveryByteWrittenAndNamesTheSound) {
    WatchingProgress progress;
    ASSERT_TRUE(writeBankChange(bank, {change}, ops, GetParam().method, &progress).ok());
    // More than one report is needed, or a single one at the end would pass as progress.
    EXPECT_GT(progress.reports, 1);
    EXPECT_GT(progress.total, 0);
    EXPECT_EQ(progress.done, progress.total);
    EXPECT_TRUE(progress.items.contains(u"Door"_s));
    EXPECT_FALSE(progress.cancellable); // the change was decided
    // Sound 0 lies first in the data file, so the file's first 2,500,000 bytes are the new data.
    EXPECT_EQ(readFileBytes(bank.rawPath).left(2'500'000), QByteArray(2'500'000, 'n'));
}

TEST_P(ChangeProgress, ACancelBeforeTheChangeIsDecidedChangesNothing) {
    const QByteArray sdtBefore = readFileBytes(bank.sdtPath);
    const QByteArray rawBefore = readFileBytes(bank.rawPath);
    const std::vector<SdtRecord> recordsBefore = bank.records;
    // Taken after the bank was opened, so only what the cancelled change leaves behind can make a
    // difference.
    const QStringList entriesBefore = folderEntries();

    WatchingProgress progress(1'000'000);
    const ResultOf<ChangeOutcome> outcome =
        writeBankChange(bank, {change}, ops, GetParam().method, &progress);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure().kind, FailureKind::Cancelled);
    // A cancel is told apart by its kind alone and carries no text.
    EXPECT_TRUE(outcome.failure().message.isEmpty());
    EXPECT_LT(progress.done, progress.total);
    EXPECT_EQ(readFileBytes(bank.sdtPath), sdtBefore);
    EXPECT_EQ(readFileBytes(bank.rawPath), rawBefore);
    // The open bank's records must stay as they were too, not just the files.
    EXPECT_EQ(bank.records, recordsBefore);
    EXPECT_EQ(folderEntries(), entriesBefore); // no staged file or journal left behind
}

// A TEST_F on a parameterized fixture has no parameter, so GetParam must not be called here.
TEST_F(ChangeProgress, ReplacingBothFilesCountsThemAndACancelKeepsTheOldOnes) {
    const QByteArray sdtBefore = readFileBytes(bank.sdtPath);
    const QByteArray rawBefore = readFileBytes(bank.rawPath);
    // The cancelled run comes first, since it leaves the old files for the full run to replace.
    // The buffers are made inside the loop so that each run reads from their start.
    for (const qint64 cancelAt : {qint64(1'000'000), qint64(-1)}) {
        QBuffer sdt;
        sdt.setData(sdtBefore);
        sdt.open(QIODevice::ReadOnly);
        QBuffer raw;
        // As long as the old data, so the unchanged index still fits it.
        raw.setData(QByteArray(rawBefore.size(), 'b'));
        raw.open(QIODevice::ReadOnly);
        WatchingProgress progress(cancelAt);
        const Result replaced = replaceBankFiles(bank, sdt, raw, ops, &progress);
        // Holds for the cancelled run too: the file is named once, before the copy ends.
        EXPECT_EQ(progress.items, QStringList{u"sfx.sdt"_s});
        if (cancelAt >= 0) {
            ASSERT_FALSE(replaced.ok());
            EXPECT_EQ(replaced.failure().kind, FailureKind::Cancelled);
            EXPECT_EQ(readFileBytes(bank.rawPath), rawBefore);
            EXPECT_EQ(readFileBytes(bank.sdtPath), sdtBefore);
        } else {
            ASSERT_TRUE(replaced.ok());
            // The two files' sizes together are the whole count, with nothing added for other
            // work.
            EXPECT_EQ(progress.done, sdtBefore.size() + rawBefore.size());
            EXPECT_EQ(progress.done, progress.total);
            EXPECT_EQ(readFileBytes(bank.rawPath), raw.data());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, ChangeProgress,
                         testing::Values(WriteWay{"InPlace", WriteMethod::InPlace},
                                         WriteWay{"FullRewrite", WriteMethod::FullRewrite}),
                         [](const testing::TestParamInfo<WriteWay> &tested) {
                             // The name becomes part of the test's name, where GoogleTest allows
                             // only letters, digits and underscores.
                             return std::string(tested.param.name);
                         });

} // namespace

} // namespace sondrel
