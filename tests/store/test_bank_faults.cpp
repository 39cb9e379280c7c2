// Every step of a change fails, or the program dies there: after the next open the bank is
// exactly as before or exactly as after, and nothing of the change is left beside it.
#include "store/bank_change.h"

#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "store/bank_open.h"
#include "store/detail/bank_journal.h"
#include "store/detail/bank_lock.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/killed_run.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

struct Scenario {
    const char *name;
    int index;
    int newLength;
    WriteMethod expected;
};

// GoogleTest finds this by argument lookup in Scenario's namespace; without it, a failure would
// show the parameter as raw bytes.
void PrintTo(const Scenario &scenario, std::ostream *out) {
    *out << scenario.name;
}

// 40 sounds of 1,000 bytes: a longer second sound is cheapest as a full rewrite, a longer last
// but one as a tail rewrite, and a same-length sound in the middle as an in-place change.
const Scenario scenarios[] = {
    {"full rewrite", 1, 1500, WriteMethod::FullRewrite},
    {"tail rewrite", 38, 1700, WriteMethod::InPlace},
    {"same length", 20, 1000, WriteMethod::InPlace},
    {"shorter tail", 37, 10, WriteMethod::InPlace},
};

// Both tests first run the change undisturbed to count its steps and record the good result in
// after, then repeat it for each step with a fault there. That works because the same change on
// the same bank takes the same steps in the same order.
class BankFaults : public testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack(std::vector<int32_t>(40, 1000)));
        rawPath = folder.path(u"ste.raw"_s);
        before = {readFileBytes(sdtPath), readFileBytes(rawPath)};
    }

    SoundBank openBank() const { return openBankOrFail(sdtPath, folder.folder()); }

    // Runs the scenario's change through ops; counts its steps.
    ResultOf<ChangeOutcome> change(SoundBank &bank, FileOps &ops) const {
        const QByteArray data(GetParam().newLength, 'n');
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        SoundChange change;
        change.index = GetParam().index;
        change.data = SampleData{&buffer, 0, data.size()};
        // Sets a record field along with the data, so the change concerns the index as well as the
        // data file.
        change.rateField = LongToBytes(11025, 4).value();
        return writeBankChange(bank, {change}, ops);
    }

    std::pair<QByteArray, QByteArray> files() const {
        return {readFileBytes(sdtPath), readFileBytes(rawPath)};
    }

    void restoreBefore() const {
        folder.write(u"ste.sdt"_s, before.first);
        folder.write(u"ste.raw"_s, before.second);
    }

    // Opens the bank as either program would, then checks it is whole and alone.
    void expectBeforeOrAfterOnNextOpen() const {
        // Opening is what repairs a half-made change, so the files are compared only after it. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
        const auto now = files();
        // The pair is compared as a whole: a new index beside old data, or the reverse, fails.
        EXPECT_TRUE(now == before || now == after)
            << "index " << (now.first == before.first ? "before" : "changed") << ", data "
            << (now.second == before.second ? "before" : "changed");
        // Hidden names are included because staged files begin with a dot.
        EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{u"ste.raw"_s, u"ste.sdt"_s}));
    }

    BankFolder folder;
    QString sdtPath;
    QString rawPath;
    std::pair<QByteArray, QByteArray> before;
    std::pair<QByteArray, QByteArray> after;
};

TEST_P(BankFaults, AFailureAtAnyStepLeavesTheBankBeforeOrAfter) {
    int steps = 0;
    {
        SoundBank bank = openBank();
        FileOps counting;
        // The hook runs at each step; 0 lets the step go on and an errno value makes it fail.
        counting.faultHook = [&] { return ++steps, 0; };
        const auto outcome = change(bank, counting);
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(outcome->method, GetParam().expected);
        after = files();
        // If the change altered nothing, before and after would be the same and the later checks
        // would prove nothing.
        ASSERT_NE(after, before);
        restoreBefore();
    }
    ASSERT_GT(steps, 8);
    for (int failing = 1; failing <= steps; ++failing) {
        // A full disk or a lack of inodes is a file error; a refusal (EPERM too) is read-only.
        for (const int error : {EIO, ENOSPC, EACCES, EPERM}) {
            SCOPED_TRACE(testing::Message()
                         << "step " << failing << " of " << steps << " errno " << error);
            // Opened anew each time, because a finished change updates the records in memory while
            // restoreBefore resets the files alone.
            SoundBank bank = openBank();
            const std::vector<SdtRecord> recordsBefore = bank.records;
            FileOps ops;
            int step = 0;
            // Just one step fails; those after it, such as the cleanup, go through.
            ops.faultHook = [&] { return ++step == failing ? error : 0; };
            const auto outcome = change(bank, ops);
            // Success is allowed even with a fault, as long as the change is complete. A failure
            // must leave the records in memory untouched, though the files may need the next open
            // to settle them.
            if (outcome) {
                EXPECT_EQ(files(), after); // the change was finished despite the failure
            } else {
                EXPECT_EQ(bank.records, recordsBefore);
                EXPECT_EQ(outcome.failure().message, error == EACCES || error == EPERM
                                                         ? u"The file is read-only"_s
                                                         : u"File error"_s);
            }
            expectBeforeOrAfterOnNextOpen();
            restoreBefore();
        }
    }
}

TEST_P(BankFaults, AProgramKilledAtAnyStepLeavesTheBankBeforeOrAfter) {
    int steps = 0;
    {
        SoundBank bank = openBank();
        FileOps counting;
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(change(bank, counting).ok());
        after = files();
        restoreBefore();
    }
    int sawBefore = 0;
    int sawAfter = 0;
    // The extra round past the last step kills nothing: the program exits normally and confirms
    // that steps was the full count.
    for (int killed = 1; killed <= steps + 1; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        // The bank is opened inside the callback, in the process that dies, so the lock and open
        // files of the change belong to that process and go with it.
        const int status = runKilledAtStep(killed, [&](FileOps &ops) {
            SoundBank bank = openBank();
            return change(bank, ops).ok();
        });
        EXPECT_TRUE(killed > steps ? WIFEXITED(status) : WIFSIGNALED(status));
        // Whatever the dead program left on the disk, the bank is free at once.
        EXPECT_TRUE(BankLock::acquire(locateBank(sdtPath, rawPath), 0).ok());
        expectBeforeOrAfterOnNextOpen();
        (files() == before ? sawBefore : sawAfter) += 1;
        restoreBefore();
    }
    // Kills before the journal is sealed undo the change, kills after it finish it.
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, BankFaults, testing::ValuesIn(scenarios),
                         [](const testing::TestParamInfo<Scenario> &tested) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "full rewrite" becomes "full_rewrite".
                             QString name = QString::fromLatin1(tested.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

// Replacing both files whole (as Restore All does) under every failure and every kill.
TEST(BankFilesReplaced, AFailureOrKillAtAnyStepLeavesBothFilesBeforeOrAfter) {
    BankFolder folder;
    const QString sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack({300, 200, 100}));
    const QString rawPath = folder.path(u"ste.raw"_s);
    const SoundBank bank = openBankOrFail(sdtPath, folder.folder());
    const std::pair before{readFileBytes(sdtPath), readFileBytes(rawPath)};
    // Two records of 50 and 60 bytes need 110 bytes of data, so the new pair is a bank that
    // readBank accepts. The old one has three sounds and 600 bytes, so a mix of the two is easy to
    // tell.
    const std::pair after{encodeRecords(GameKind::Gta2, backToBack({50, 60})),
                          QByteArray(110, 'b')};
    // New buffers for each call, since reading moves their position; a second run on used ones
    // would start at the end.
    const auto replace = [&](FileOps &ops) {
        QBuffer sdt;
        sdt.setData(after.first);
        sdt.open(QIODevice::ReadOnly);
        QBuffer raw;
        raw.setData(after.second);
        raw.open(QIODevice::ReadOnly);
        return replaceBankFiles(bank, sdt, raw, ops);
    };
    const auto restoreBefore = [&] {
        folder.write(u"ste.sdt"_s, before.first);
        folder.write(u"ste.raw"_s, before.second);
    };
    const auto expectWholeOnNextOpen = [&] {
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
        const std::pair now{readFileBytes(sdtPath), readFileBytes(rawPath)};
        EXPECT_TRUE(now == before || now == after);
        EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{u"ste.raw"_s, u"ste.sdt"_s}));
    };

    int steps = 0;
    FileOps counting;
    counting.faultHook = [&] { return ++steps, 0; };
    ASSERT_TRUE(replace(counting).ok());
    ASSERT_EQ(readFileBytes(rawPath), after.second);
    restoreBefore();
    for (int failing = 1; failing <= steps; ++failing) {
        SCOPED_TRACE(testing::Message() << "step " << failing << " of " << steps);
        FileOps ops;
        int step = 0;
        // The result of this run is ignored: either answer is fine so long as the next open finds
        // a whole bank. The same step is then tested with a kill, from restored files.
        ops.faultHook = [&] { return ++step == failing ? EIO : 0; };
        (void)replace(ops);
        expectWholeOnNextOpen();
        restoreBefore();

        runKilledAtStep(failing, [&](FileOps &dying) { return replace(dying).ok(); });
        expectWholeOnNextOpen();
        restoreBefore();
    }
}

// A program killed at any step of a change, then the game's folder renamed: the bank opens from
// its new place whole, the journal finished or discarded there.
TEST(BankMoved, AFolderRenamedAfterAKilledChangeOpensBeforeOrAfter) {
    BankFolder top;
    QDir(top.folder()).mkdir(u"game"_s);
    const QString game = top.path(u"game"_s);
    const QString moved = top.path(u"moved"_s);
    const std::vector<int32_t> lengths(10, 1000);
    const auto writeBefore = [&] {
        BankFolder scratch;
        const QString sdt = scratch.writeBank(u"ste.sdt"_s, backToBack(lengths));
        // QFile::copy does not overwrite an existing file, so the old pair has to go first.
        QFile::remove(game + u"/ste.sdt"_s);
        QFile::remove(game + u"/ste.raw"_s);
        QFile::copy(sdt, game + u"/ste.sdt"_s);
        QFile::copy(scratch.path(u"ste.raw"_s), game + u"/ste.raw"_s);
    };
    writeBefore();
    const std::pair before{readFileBytes(game + u"/ste.sdt"_s),
                           readFileBytes(game + u"/ste.raw"_s)};
    // Sound 2 twice as long and sound 9 cleared: a full rewrite and an in-place change.
    const QByteArray data(2000, 'n');
    // Sounds 3 to 8 move to offsets 1,000 bytes higher, while sound 10 stays at 9000 because the
    // cleared sound makes up for the growth. The data file remains 10,000 bytes long, so its size
    // cannot tell before from after.
    const auto change = [&](FileOps &ops, WriteMethod method) {
        SoundBank bank = openBankOrFail(game + u"/ste.sdt"_s, top.folder());
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return writeBankChange(
                   bank,
                   {{1, {}, SampleData{&buffer, 0, data.size()}, {}}, {8, {}, SampleData{}, {}}},
                   ops, method)
            .ok();
    };
    for (const WriteMethod method : {WriteMethod::FullRewrite, WriteMethod::InPlace}) {
        int steps = 0;
        FileOps counting;
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(change(counting, method));
        const std::pair after{readFileBytes(game + u"/ste.sdt"_s),
                              readFileBytes(game + u"/ste.raw"_s)};
        writeBefore();
        for (int killed = 1; killed <= steps; ++killed) {
            SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
            runKilledAtStep(killed, [&](FileOps &dying) { return change(dying, method); });
            // A journal written under the old path is now found under the new one, so recovery
            // must work out its files from where the bank lies; the old path would point to a
            // folder that no longer exists.
            ASSERT_TRUE(QDir().rename(game, moved));
            ASSERT_TRUE(readBank(moved + u"/ste.sdt"_s, top.folder()).ok());
            const std::pair now{readFileBytes(moved + u"/ste.sdt"_s),
                                readFileBytes(moved + u"/ste.raw"_s)};
            EXPECT_TRUE(now == before || now == after);
            EXPECT_EQ(QDir(moved).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{u"ste.raw"_s, u"ste.sdt"_s}));
            ASSERT_TRUE(QDir().rename(moved, game));
            writeBefore();
        }
    }
}

// A journal cut short anywhere (a power cut while it was written) was never decided.
TEST(BankJournal, AJournalCutShortAnywhereIsUndone) {
    BankFolder folder;
    const QString sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack({100, 100, 100}));
    const QString rawPath = folder.path(u"ste.raw"_s);
    const QByteArray sdtBefore = readFileBytes(sdtPath);
    const QByteArray rawBefore = readFileBytes(rawPath);
    const BankPlace place = locateBank(sdtPath, rawPath);

    FileOps ops;
    JournalWriter writer(ops, place.journalFile, place.folder);
    // The data file is to end at 250 bytes: 200 kept and a new tail of 50. The last argument is
    // the number of extents, which matches the two addExtent calls below.
    ASSERT_TRUE(writer.begin({{place.rawFile, {}, 250}, {place.sdtFile, {}, -1}}, 2).ok());
    const QByteArray tail(50, 't');
    const QByteArray record = LongToBytes(200, 4).value() + LongToBytes(50, 4).value();
    // Makes a reader for addExtent that copies from the start of bytes on each call, so it suits
    // data taken in one piece. It keeps a reference, so tail and record must outlive its use.
    const auto from = [](const QByteArray &bytes) {
        return [&bytes](char *out, qint64 count) {
            std::copy_n(bytes.constData(), count, out);
            return Result();
        };
    };
    ASSERT_TRUE(writer.addExtent(0, 200, tail.size(), from(tail)).ok());
    // A Gta2 record takes 24 bytes, so byte 48 starts the third one; it now says offset 200 and
    // length 50, in step with the shortened data file.
    ASSERT_TRUE(writer.addExtent(1, 48, record.size(), from(record)).ok());
    ASSERT_TRUE(writer.seal().ok());
    const QByteArray sealed = readFileBytes(place.journalFile);

    // Runs from an empty journal to one lacking its last byte; the whole one comes later. An
    // unfinished journal is discarded without an error, which is right as long as the bank files
    // stay untouched until the seal.
    for (qsizetype cut = 0; cut < sealed.size(); ++cut) {
        SCOPED_TRACE(cut);
        folder.write(QFileInfo(place.journalFile).fileName(), sealed.left(cut));
        ASSERT_TRUE(prepareBankForReading(sdtPath, rawPath).ok());
        EXPECT_EQ(readFileBytes(sdtPath), sdtBefore);
        EXPECT_EQ(readFileBytes(rawPath), rawBefore);
        EXPECT_FALSE(QFileInfo::exists(place.journalFile));
    }
    // A byte changed anywhere is caught as well.
    QByteArray flipped = sealed;
    // Flips the lowest bit of the middle byte; the length stays right, so the contents themselves
    // must be checked.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    folder.write(QFileInfo(place.journalFile).fileName(), flipped);
    ASSERT_TRUE(prepareBankForReading(sdtPath, rawPath).ok());
    EXPECT_EQ(readFileBytes(rawPath), rawBefore);

    // Whole, it is carried out, and a second time changes nothing more.
    for (int time = 0; time < 2; ++time) {
        // The second round replays the journal over files already changed, as happens when a
        // program dies after carrying it out but before deleting it. The bytes go to fixed
        // offsets, so the result is the same.
        folder.write(QFileInfo(place.journalFile).fileName(), sealed);
        ASSERT_TRUE(prepareBankForReading(sdtPath, rawPath).ok());
        EXPECT_EQ(readFileBytes(rawPath), rawBefore.left(200) + tail);
        EXPECT_EQ(readFileBytes(sdtPath).mid(48, 8), record);
        EXPECT_FALSE(QFileInfo::exists(place.journalFile));
    }
}

TEST(BankJournal, AJournalNamingOtherFilesIsNeverCarriedOut) {
    BankFolder folder;
    const QString sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack({100}));
    const QString rawPath = folder.path(u"ste.raw"_s);
    const QString victim = folder.write(u"other.txt"_s, "keep me");
    const BankPlace place = locateBank(sdtPath, rawPath);
    FileOps ops;
    JournalWriter writer(ops, place.journalFile, place.folder);
    // A complete, sealed journal that would cut the named file to 0 bytes. Being well formed is
    // not enough: the names must be those of the bank being opened, or the open fails.
    ASSERT_TRUE(writer.begin({{victim, {}, 0}}, 0).ok());
    ASSERT_TRUE(writer.seal().ok());
    EXPECT_FALSE(prepareBankForReading(sdtPath, rawPath).ok());
    EXPECT_EQ(readFileBytes(victim), "keep me");
}

TEST(BankJournal, OpeningRemovesOnlyOurLeftovers) {
    BankFolder folder;
    const QString sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack({100}));
    // Leftovers are known by the bank's own file name plus ".sondrel-new-", whatever follows. The
    // third name lacks the marker and the fourth belongs to the bank "bil", so both must stay.
    folder.write(u".ste.raw.sondrel-new-3k2j1"_s, "staged");
    folder.write(u".ste.sdt.sondrel-new-x"_s, "staged");
    folder.write(u".ste.raw.keep"_s, "not ours");
    folder.write(u".bil.raw.sondrel-new-3k2j1"_s, "another bank's");
    ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
    EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u".bil.raw.sondrel-new-3k2j1"_s, u".ste.raw.keep"_s, u"ste.raw"_s,
                           u"ste.sdt"_s}));
}

} // namespace

} // namespace sondrel
