// Every kind of change undone and redone through the engine, byte for byte; refusals when the
// bank changed outside; the size limit; histories of banks of one name kept apart; kills during
// an undo.
#include "store/history.h"

#include "bank/game_rules.h"
#include "bank/record_fields.h"
#include "common/messages.h"
#include "store/bank_open.h"
#include "store/detail/bank_lock.h"
#include "store/detail/history_log.h"
#include "store/detail/zstd_file.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/killed_run.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

using Files = std::pair<QByteArray, QByteArray>;

// One change that the parameterized tests run. Those tests call make without knowing what it does,
// so a new row in the table below is put through undo, redo and the kill loops with no further
// code.
struct ChangeKind {
    const char *name;
    // Takes its FileOps from the caller, so the same change can run plainly, with a hook that
    // counts its steps, or with the ops a killed run hands in.
    std::function<Result(SoundBank &, FileOps &)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ChangeKind. Without it a failing test would show the raw bytes of the
// struct.
void PrintTo(const ChangeKind &kind, std::ostream *out) {
    *out << kind.name;
}

// Gives each listed sound new data of the given length in one bank change, recorded under the
// given name. The pairs are sound index and length in bytes; a length of 0 clears the sound, as
// {6, 0} does in the tests below.
ResultOf<ChangeOutcome> replaceData(SoundBank &bank, FileOps &ops,
                                    const std::vector<std::pair<int, int>> &lengths,
                                    const QString &name) {
    // SampleData holds a plain pointer to its buffer, so the buffers must live until
    // writeBankChange returns. They sit behind unique_ptr because a QBuffer can be neither copied
    // nor moved, while the vector may move its elements as it grows.
    std::vector<std::unique_ptr<QBuffer>> buffers;
    std::vector<SoundChange> changes;
    for (const auto &[index, length] : lengths) {
        auto &buffer = buffers.emplace_back(std::make_unique<QBuffer>());
        // The fill byte follows the index, so two sounds changed together get different data: {1,
        // 900} gives 900 bytes of 'b', {11, 3} gives three of 'l'. It has to be set before open,
        // since QBuffer ignores setData once it is open.
        buffer->setData(QByteArray(length, char('a' + index)));
        buffer->open(QIODevice::ReadOnly);
        SoundChange change;
        change.index = index;
        change.data = SampleData{buffer.get(), 0, length};
        changes.push_back(change);
    }
    return writeBankChange(bank, changes, ops, WriteMethod::Cheapest, nullptr, name);
}

// Changes record fields and leaves the sample data out. The history entry is named Pitch whichever
// field is set, loop points included, and the tests that compare entry names count on that.
Result setFields(SoundBank &bank, FileOps &ops, const std::vector<SoundChange> &changes) {
    return writeBankChange(bank, changes, ops, WriteMethod::Cheapest, nullptr, u"Pitch"_s).result();
}

// The bank is a GTA3 one (loop points) of 12 back-to-back sounds; a second pair in a folder below
// serves as the backup Restore All brings back.
const ChangeKind kinds[] = {
    {"import longer",
     [](SoundBank &b, FileOps &o) {
         // Sound 1 grows from 100 to 900 bytes with ten sounds lying behind it.
         return replaceData(b, o, {{1, 900}}, u"Import"_s).result();
     }},
    {"import shorter at the end",
     [](SoundBank &b, FileOps &o) {
         // Sound 11 is the last of the twelve, so nothing lies behind it; it shrinks from 100 to 3
         // bytes and undo has to bring the other 97 back.
         return replaceData(b, o, {{11, 3}}, u"Import"_s).result();
     }},
    {"clear three",
     [](SoundBank &b, FileOps &o) {
         // Three sounds that are not neighbours go into one change, which must make one history
         // entry and come back in one undo.
         return replaceData(b, o, {{2, 0}, {5, 0}, {9, 0}}, u"Clear 3 sounds"_s).result();
     }},
    {"pitch",
     [](SoundBank &b, FileOps &o) {
         return setFields(b, o, {{3, {{RecordField::SampleRate, 11025}}, std::nullopt, {}}});
     }},
    {"loop points",
     [](SoundBank &b, FileOps &o) {
         // Two fields of one record in one change. The points 10 and 50 stay inside the sound's
         // length of 100.
         return setFields(
             b, o,
             {{4, {{RecordField::LoopStart, 10}, {RecordField::LoopEnd, 50}}, std::nullopt, {}}});
     }},
    {"restore all",
     [](SoundBank &b, FileOps &o) {
         // The backup is looked up beside the bank, in the folder SetUp fills. Tests below reach
         // this row as kinds[5], so a row added before it would shift them to another change.
         QFile sdt(QFileInfo(b.sdtPath).path() + u"/backup/sfx.sdt"_s);
         QFile raw(QFileInfo(b.sdtPath).path() + u"/backup/sfx.raw"_s);
         if (!sdt.open(QIODevice::ReadOnly) || !raw.open(QIODevice::ReadOnly))
             return Result::fail(FailureKind::Failed);
         // This replaces both files whole instead of going through writeBankChange, and the tests
         // that go on changing the bank afterwards open it again first.
         return replaceBankFiles(b, sdt, raw, o);
     }},
};

// Gives each test a new bank in its own temporary folder. The history does not lie in that folder,
// and the size limit is in QSettings, so both would outlast the folder and are removed in
// TearDown.
class History : public testing::Test {
protected:
    void SetUp() override {
        // writeBank makes the data file along with the index file and returns the path of the
        // index. The fixture opens and reads the bank through that path from here on.
        sdtPath = folder.writeBank(u"sfx.sdt"_s, backToBack(std::vector<int32_t>(12, 100)));
        QDir().mkpath(folder.path(u"backup"_s));
        // The backup has twelve sounds like the bank but 216 bytes of data (40 + 20 + 70 + 8 times
        // 10 + 6) against 1200, so restoring it changes both the records and the size of the data
        // file.
        folder.writeBank(u"backup/sfx.sdt"_s,
                         backToBack({40, 20, 70, 10, 10, 10, 10, 10, 10, 10, 10, 6}));
    }
    void TearDown() override {
        // The bank must still exist here, as its history is found through it. The members, the
        // folder among them, are destroyed after TearDown has run.
        ASSERT_TRUE(clearHistory(bank()).ok());
        // A limit left in the settings would reach the tests that run later; with the value 1 that
        // one test sets, they would keep a single entry where they expect several.
        QSettings().remove(QString::fromLatin1(HistoryLimitKey));
    }

    // Opens the bank anew from disk on each call. Tests compare it with the bank they hold open to
    // see that an undo or redo brought the records in memory along with the files.
    SoundBank bank() const { return openBankOrFail(sdtPath, folder.folder()); }
    // The index file comes first and the data file second; the tests that write a saved state back
    // rely on this order through first and second.
    Files files() const {
        return {readFileBytes(sdtPath), readFileBytes(folder.path(u"sfx.raw"_s))};
    }
    // Reads the log again on each call, so a test sees what is on disk at that moment. A failed
    // read is reported and gives an empty list, so a test that goes on to use front or back should
    // check the size first.
    std::vector<HistoryEntry> history() const {
        auto entries = readHistory(bank());
        EXPECT_TRUE(entries.ok());
        return entries ? *entries : std::vector<HistoryEntry>{};
    }
    // Rewrites the log as a history written before held it: the identity of each of the states
    // as BLAKE2b-256 of its records.
    void writeAsAnOlderHistory(const std::vector<Files> &states) const {
        // Reads the log, swaps the hash in the identities it recognizes, and writes the log back
        // whole. The sizes in the identities stay as they are.
        const QString historyFolder = historyFolderOf(sdtPath);
        auto log = readLog(historyFolder);
        ASSERT_TRUE(log.ok());
        for (HistoryEntry &entry : log->entries) {
            for (BankIdentity *identity : {&entry.before, &entry.after}) {
                for (const auto &[sdt, raw] : states) {
                    // The identity of each given state is computed in the current hash and
                    // compared with the one stored. The index bytes can be passed as the records
                    // because the fixture's file holds whole records and nothing after them.
                    if (*identity == identityOf(sdt.size(), sdt, raw.size()))
                        identity->recordsHash =
                            QCryptographicHash::hash(sdt, QCryptographicHash::Blake2b_256);
                }
                // An identity that matches none of the states keeps its newer hash and fails here,
                // so callers must pass the states on both sides of each entry in the log. It also
                // shows that the kind of hash is told from the stored value, the one member
                // changed above.
                ASSERT_EQ(identity->hash(), IdentityHash::Blake2b);
            }
        }
        FileOps ops;
        ASSERT_TRUE(writeLog(historyFolder, *log, ops).ok());
    }

    BankFolder folder;
    QString sdtPath;
};

// Each TEST_P on this class runs once for each row of kinds, with a new bank from the History
// fixture each time.
class HistoryOfKinds : public History, public testing::WithParamInterface<ChangeKind> {};

TEST_P(HistoryOfKinds, UndoAndRedoBringBackEachStateByteForByte) {
    const Files before = files();
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(GetParam().make(open, ops).ok());
    const Files after = files();
    // A change that altered nothing would let the comparisons below pass without an undo doing any
    // work.
    ASSERT_NE(after, before);

    // The second round starts from what the first undo and redo left in the history, so it fails
    // if either of them spoils or loses the kept files the next step needs.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto undone = undoChange(open, ops);
        ASSERT_TRUE(undone.ok()) << undone.failure().message.toStdString();
        EXPECT_EQ(files(), before);
        // The undo has to update the records of the open bank too. A stale copy in memory would
        // describe sounds that are no longer in the files.
        EXPECT_EQ(open.records, bank().records);
        const auto redone = redoChange(open, ops);
        ASSERT_TRUE(redone.ok()) << int(redone.failure().kind)
                                 << redone.failure().message.toStdString();
        EXPECT_EQ(files(), after);
        EXPECT_EQ(open.records, bank().records);
    }
    const auto entries = history();
    // Undo and redo mark the one entry and add none of their own. After the last redo the entry
    // counts as done again.
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_FALSE(entries[0].undone);
    EXPECT_GT(entries[0].bytesKept, 0);
}

// An entry a history written before holds, with identities of BLAKE2b, is compared with the bank
// hashed that way: it undoes and redoes, and an outside change of one record byte still refuses it.
TEST_P(HistoryOfKinds, AnEntryOfAnOlderHistoryIsUndoneAndRedoneAndRefusedAfterAnOutsideChange) {
    const Files before = files();
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(GetParam().make(open, ops).ok());
    const Files after = files();
    // Both states are passed because the single entry names one as before and the other as after.
    writeAsAnOlderHistory({before, after});

    // undoRefusal answers in advance whether a step would be refused: an empty string means it
    // would go ahead. Its last argument is false for an undo and true for a redo.
    EXPECT_EQ(undoRefusal(open, undoableChange(history()), false), QString());
    const auto undone = undoChange(open, ops);
    ASSERT_TRUE(undone.ok()) << undone.failure().message.toStdString();
    EXPECT_EQ(files(), before);
    EXPECT_EQ(undoRefusal(open, redoableChange(history()), true), QString());
    const auto redone = redoChange(open, ops);
    ASSERT_TRUE(redone.ok()) << redone.failure().message.toStdString();
    EXPECT_EQ(files(), after);

    QByteArray changed = after.first;
    // Flipping one bit keeps both file sizes the same, so the hash of the records is the one part
    // of the identity that can tell. XOR with 1 changes the byte whatever its value was.
    changed[9] = char(changed[9] ^ 1);
    folder.write(u"sfx.sdt"_s, changed);
    SoundBank now = bank();
    EXPECT_EQ(undoRefusal(now, undoableChange(history()), false), changedOutsideMessage());
    // The undo is run as well as asked about: it has to make the same check itself and leave the
    // changed file as it is.
    const auto refused = undoChange(now, ops);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().message, changedOutsideMessage());
    EXPECT_EQ(readFileBytes(sdtPath), changed);
    // With the old bytes back the entry can be undone again, so the comparison goes by the
    // contents of the files and not by when they were written.
    folder.write(u"sfx.sdt"_s, after.first);
    // The bank is read again because the records held in now are those of the changed file.
    now = bank();
    ASSERT_TRUE(undoChange(now, ops).ok());
    EXPECT_EQ(files(), before);
}

// A recorded change writes its kept files, naming it, and flushes them; then the journal and the
// bank; then it removes the files no entry needs and writes the log, unflushed. A kill at any of
// these steps leaves the bank before with nothing recorded, or after with the change recorded.
TEST_P(HistoryOfKinds, AKillAtAnyStepOfAChangeLeavesItRecordedWithTheBankAfterOrNotAtAll) {
    const Files before = files();
    int steps = 0;
    {
        SoundBank open = bank();
        FileOps counting;
        // The hook counts a step and returns 0, which lets the step go on. This first run finds
        // out how many steps the change takes, so that the loop can kill it at each one in turn.
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(GetParam().make(open, counting).ok());
    }
    const Files after = files();
    const QString historyFolder = historyFolderOf(sdtPath);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        // Both files and the history go back to the start before each kill, since the round before
        // may have ended with the change made and an undone entry in the log.
        folder.write(u"sfx.sdt"_s, before.first);
        folder.write(u"sfx.raw"_s, before.second);
        ASSERT_TRUE(clearHistory(bank()).ok());
        runKilledAtStep(killed, [&](FileOps &ops) {
            SoundBank open = bank();
            return GetParam().make(open, ops).ok();
        });
        // Opening the bank finishes a change whose journal was sealed before the kill. It has to
        // come before files(), which reads the bytes as they lie and could otherwise see a change
        // half carried out.
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
        const Files now = files();
        ASSERT_TRUE(now == before || now == after);
        const auto entries = history();
        // The bank and the log must tell the same story: one entry if the change happened, none if
        // it did not. A changed bank with no entry could not be undone, and an entry with no
        // change would be refused.
        ASSERT_EQ(entries.size(), now == after ? 1U : 0U);
        // Nothing of the killed step is left beside the log and the entry's kept files.
        for (const auto &[name, bytes] : filesBelow(historyFolder))
            EXPECT_TRUE(name == u"log.dat"_s ||
                        (!entries.empty() && name.startsWith(entries.front().kept)))
                << name.toStdString();
        if (now == before) {
            ++sawBefore;
            continue;
        }
        ++sawAfter;
        // The size limit adds up bytesKept, so the figure in an entry that was settled after a
        // kill has to equal what its files take on disk.
        EXPECT_EQ(entries.front().bytesKept, keptSize(historyFolder, entries.front().kept));
        SoundBank open = bank();
        FileOps ops;
        ASSERT_TRUE(undoChange(open, ops).ok());
        EXPECT_EQ(files(), before);
    }
    // Both outcomes must have turned up. If the kills came too early or too late to reach one of
    // them, the checks in that branch would have passed without running.
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HistoryOfKinds, testing::ValuesIn(kinds),
                         [](const testing::TestParamInfo<ChangeKind> &tested) {
                             // GoogleTest allows no spaces in the name of a parameterized test, so
                             // "clear three" becomes clear_three.
                             QString name = QString::fromLatin1(tested.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

// Walks back through two changes to the start, redoes one of them, and then makes a new change.
// The step that was still undone can no longer be reached from the new state and must go, along
// with its kept file.
TEST_F(History, StepsGoBackThroughSeveralChangesAndANewChangeDropsTheRedoSteps) {
    SoundBank open = bank();
    FileOps ops;
    const Files first = files();
    ASSERT_TRUE(replaceData(open, ops, {{0, 300}}, u"Import 'One'"_s).ok());
    const Files second = files();
    ASSERT_TRUE(replaceData(open, ops, {{6, 0}}, u"Clear 1 sound"_s).ok());
    ASSERT_EQ(history().size(), 2U);
    EXPECT_EQ(history().back().name, u"Clear 1 sound"_s);

    ASSERT_TRUE(undoChange(open, ops).ok());
    EXPECT_EQ(files(), second);
    ASSERT_TRUE(undoChange(open, ops).ok());
    EXPECT_EQ(files(), first);
    // Two changes were made and both are undone, so a third undo finds nothing left and must say
    // so without failing as a file error.
    const auto nothing = undoChange(open, ops);
    ASSERT_FALSE(nothing.ok());
    EXPECT_EQ(nothing.failure().message, u"There is nothing to undo."_s);

    ASSERT_TRUE(redoChange(open, ops).ok());
    EXPECT_EQ(files(), second);
    // At this point the import is done and the clearing still undone. The new change drops the
    // clearing and takes its place, so the history again has two entries: One and Two.
    ASSERT_TRUE(replaceData(open, ops, {{3, 50}}, u"Import 'Two'"_s).ok());
    const auto entries = history();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries.back().name, u"Import 'Two'"_s);
    EXPECT_FALSE(redoableChange(entries));
    // Only the entries left keep files.
    EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(), 2);
}

TEST_F(History, AChangeThatLeavesEveryRecordAsItIsWritesNothingAndEntersNoHistory) {
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(
        setFields(open, ops, {{3, {{RecordField::SampleRate, 11025}}, std::nullopt, {}}}).ok());
    const Files pitched = files();
    int steps = 0;
    FileOps counting;
    counting.faultHook = [&] { return ++steps, 0; };
    // Sets the rate the sound already has. The change succeeds and still names sound 3 as changed,
    // but the files and the history stay as the first change left them.
    const auto again = writeBankChange(
        open, {{3, {{RecordField::SampleRate, 11025}}, std::nullopt, {}}}, counting);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->changed, std::vector<int>{3});
    EXPECT_EQ(files(), pitched);
    ASSERT_EQ(history().size(), 1U) << "only the change that set the rate";
    // Its records read under the lock; no journal, no kept file.
    EXPECT_LE(steps, 3);
}

// Changes that touch the same sounds in turn, data and fields mixed; the files after each.
std::vector<Files> makeOverlappingChanges(SoundBank &open, FileOps &ops,
                                          const std::function<Files()> &files) {
    // states[i] is the bank after i changes, five states for four changes. Undoing back to entry i
    // must therefore give states[i], and redoing entry i must give states[i + 1].
    std::vector<Files> states{files()};
    // EXPECT is used throughout because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(replaceData(open, ops, {{1, 300}}, u"Import"_s).ok());
    states.push_back(files());
    // Sound 1 has just been given new data and gets a new rate here; sound 4 gets a rate now and
    // loop points in the last change. Undoing several at once must bring back the oldest value of
    // each field, not that of the last change to touch it.
    EXPECT_TRUE(setFields(open, ops,
                          {{1, {{RecordField::SampleRate, 8000}}, std::nullopt, {}},
                           {4, {{RecordField::SampleRate, 9000}}, std::nullopt, {}}})
                    .ok());
    states.push_back(files());
    // Clears the sound whose data and rate the two earlier changes set, and gives sound 6 data of
    // another length in the same step.
    EXPECT_TRUE(replaceData(open, ops, {{1, 0}, {6, 40}}, u"Clear"_s).ok());
    states.push_back(files());
    EXPECT_TRUE(
        setFields(
            open, ops,
            {{4, {{RecordField::LoopStart, 10}, {RecordField::LoopEnd, 50}}, std::nullopt, {}}})
            .ok());
    states.push_back(files());
    return states;
}

TEST_F(History, UndoBackToGoesBackSeveralChangesInOneAndEachIsRedoneAfter) {
    SoundBank open = bank();
    FileOps ops;
    const std::vector<Files> states = makeOverlappingChanges(open, ops, [this] { return files(); });
    ASSERT_EQ(history().size(), 4U);

    // Goes back three changes, to entry 1, and then four, to entry 0. The redo loop at the end of
    // each round returns the bank to states[4], where the next round starts.
    for (const size_t back : {1U, 0U}) {
        SCOPED_TRACE(back);
        const auto undone = undoBackTo(open, ops, history()[back].id);
        ASSERT_TRUE(undone.ok()) << undone.failure().message.toStdString();
        EXPECT_EQ(files(), states[back]);
        EXPECT_EQ(open.records, bank().records);
        const auto entries = history();
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].undone, i >= back) << i;
        // Each entry undone together is redone on its own, to the state it made.
        for (size_t i = back; i < 4; ++i) {
            ASSERT_TRUE(redoChange(open, ops).ok());
            EXPECT_EQ(files(), states[i + 1]) << "redone " << i;
        }
    }
    // One kept file for each of the four entries: undoing them together neither merged their files
    // nor left one of its own behind.
    EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(), 4);

    // An id that no entry has is refused, as is one whose entry is undone already. Neither refusal
    // touches the bank, which stays at states[3] after the single undo between them.
    const auto already = undoBackTo(open, ops, u"no such change"_s);
    ASSERT_FALSE(already.ok());
    ASSERT_TRUE(undoChange(open, ops).ok());
    const auto undoneOne = undoBackTo(open, ops, history().back().id);
    ASSERT_FALSE(undoneOne.ok());
    EXPECT_EQ(undoneOne.failure().message, u"This change is undone already."_s);
    EXPECT_EQ(files(), states[3]);
}

TEST_F(History, UndoBackToIsRefusedAcrossAWholeBankChangeOrAfterAnOutsideChange) {
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(kinds[5].make(open, ops).ok()); // Restore All, after which the bank is read again
    // Restore All replaced the files whole, so the records held in open have to be read again
    // before the next change is built on them.
    open = bank();
    ASSERT_TRUE(
        setFields(open, ops, {{2, {{RecordField::SampleRate, 8000}}, std::nullopt, {}}}).ok());
    // After Restore All sound 3 has 10 bytes and no longer 100, so the loop end is 6 here and not
    // 50 as in the table above.
    ASSERT_TRUE(setFields(open, ops, {{3, {{RecordField::LoopEnd, 6}}, std::nullopt, {}}}).ok());
    const Files mine = files();
    // Entry 0 is the whole-bank change with two field changes after it. Going back over them
    // together is refused, and the bank must stay as it was.
    const auto acrossWhole = undoBackTo(open, ops, history()[0].id);
    ASSERT_FALSE(acrossWhole.ok());
    EXPECT_EQ(files(), mine);
    // The changes after it go back together, and then it alone.
    ASSERT_TRUE(undoBackTo(open, ops, history()[1].id).ok());
    // With the later two undone, entry 0 is the only one left to go back over, and undoing a
    // whole-bank change by itself is allowed.
    ASSERT_TRUE(undoBackTo(open, ops, history()[0].id).ok());
    ASSERT_TRUE(redoChange(open, ops).ok());
    ASSERT_TRUE(redoChange(open, ops).ok());
    ASSERT_TRUE(redoChange(open, ops).ok());
    EXPECT_EQ(files(), mine);

    QFile raw(folder.path(u"sfx.raw"_s));
    // One byte added at the end of the data file leaves the index file as it was, so the size of
    // the data file is what gives the outside change away.
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("x");
    raw.close();
    const Files theirs = files();
    SoundBank now = bank();
    const auto refused = undoBackTo(now, ops, history()[1].id);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().message, changedOutsideMessage());
    EXPECT_EQ(files(), theirs);
    // A refusal drops nothing: the three entries stay, still marked as done, and can be undone
    // once the files match again.
    EXPECT_EQ(history().size(), 3U);
    EXPECT_FALSE(history().back().undone);
}

TEST_F(History, RestoreAllKeepsTheOldDataFileByASecondNameUnlessTheChangeWritesItInPlace) {
    const QString folderOfHistory = historyFolderOf(sdtPath);
    // Both rounds start from the same bank, since the undos at the end of the first bring its
    // files back.
    for (const bool otherName : {false, true}) {
        SCOPED_TRACE(otherName ? "the data file has another name" : "one name");
        ASSERT_TRUE(clearHistory(bank()).ok());
        const Files first = files();
        if (otherName)
            std::filesystem::create_hard_link(folder.path(u"sfx.raw"_s).toStdString(),
                                              folder.path(u"other.raw"_s).toStdString());
        SoundBank open = bank();
        FileOps ops;
        ASSERT_TRUE(kinds[5].make(open, ops).ok());
        const QStringList linked = QDir(folderOfHistory).entryList({u"*.raw"_s}, QDir::Files);
        // With one name, the history keeps the old data file as a .raw file in its own folder.
        // With a second name on the file it keeps none that way, and the old data has to come back
        // from its other kept files.
        ASSERT_EQ(linked.size(), otherName ? 0 : 1);
        if (!otherName) {
            EXPECT_EQ(readFileBytes(folderOfHistory + u'/' + linked.front()), first.second);
        }
        EXPECT_EQ(history().front().bytesKept, keptSize(folderOfHistory, history().front().kept));
        // A change in place afterwards leaves what Restore All kept as it was.
        open = bank();
        // Sound 0 has 40 bytes in the restored bank, so the new data has exactly the old length.
        // If the kept name still led to the live data file, writing here would change the kept
        // bytes too, and the second undo below would bring back the wrong data.
        ASSERT_TRUE(replaceData(open, ops, {{0, 40}}, u"Import"_s).ok());
        ASSERT_TRUE(undoChange(open, ops).ok());
        ASSERT_TRUE(undoChange(open, ops).ok());
        EXPECT_EQ(files(), first);
        // Redoing and undoing Restore All once more shows that the kept copy is still whole after
        // it has been used.
        ASSERT_TRUE(redoChange(open, ops).ok());
        ASSERT_TRUE(undoChange(open, ops).ok());
        EXPECT_EQ(files(), first);
        // Takes away the second name made in this round. In the round without one there is no such
        // file, and the failed removal is of no concern.
        QFile::remove(folder.path(u"other.raw"_s));
    }
}

TEST_F(History, UndoIsRefusedAfterAnOutsideChangeAndChangesNothing) {
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(replaceData(open, ops, {{1, 250}}, u"Import"_s).ok());
    // Another program rewrites one byte of the data file, length kept: the index file shows no
    // trace, so the data file's size is not all that tells.
    struct Outside {
        const char *name;
        std::function<void(const BankFolder &)> edit;
    };
    // The two edits cover the two things an identity holds: the first changes the size of a file,
    // the second changes the records and no size.
    const Outside outsides[] = {
        {"data file grown",
         [](const BankFolder &f) {
             QFile raw(f.path(u"sfx.raw"_s));
             ASSERT_TRUE(raw.open(QIODevice::Append));
             raw.write("x");
         }},
        {"record rewritten",
         [](const BankFolder &f) {
             QFile sdt(f.path(u"sfx.sdt"_s));
             // ReadWrite keeps the contents of the file; WriteOnly by itself would empty it.
             ASSERT_TRUE(sdt.open(QIODevice::ReadWrite));
             sdt.seek(8);
             // The bytes are 0x2b11 in little-endian order, which is 11025, written at byte 8 of
             // the index file. The length is passed because the text contains zero bytes and would
             // otherwise end at the first of them.
             sdt.write("\x11\x2b\x00\x00", 4);
         }},
    };
    for (const Outside &outside : outsides) {
        SCOPED_TRACE(outside.name);
        const Files mine = files();
        outside.edit(folder);
        const Files theirs = files();
        SoundBank now = bank();
        EXPECT_EQ(undoRefusal(now, undoableChange(history()), false), changedOutsideMessage());
        const auto refused = undoChange(now, ops);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.failure().message, changedOutsideMessage());
        EXPECT_EQ(files(), theirs);
        // The bank in memory must be untouched by the refusal as well, and still match the files
        // the other program left.
        EXPECT_EQ(now.records, bank().records);
        // Puts back the files the history expects, so that the next edit is tested by itself and
        // not on top of this one.
        folder.write(u"sfx.sdt"_s, mine.first);
        folder.write(u"sfx.raw"_s, mine.second);
    }
    EXPECT_EQ(undoRefusal(bank(), undoableChange(history()), false), QString());
}

TEST_F(History, TheSizeLimitDropsTheOldestEntriesAndKeepsTheNewest) {
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(replaceData(open, ops, {{0, 500}}, u"First"_s).ok());
    // The limit is what the first entry takes, measured rather than fixed, so the test does not
    // depend on how well the data compresses.
    const qint64 limit = history().back().bytesKept;
    QSettings().setValue(QString::fromLatin1(HistoryLimitKey), limit);
    ASSERT_TRUE(replaceData(open, ops, {{0, 600}}, u"Second"_s).ok());
    ASSERT_TRUE(replaceData(open, ops, {{0, 700}}, u"Third"_s).ok());
    ASSERT_TRUE(replaceData(open, ops, {{0, 800}}, u"Fourth"_s).ok());
    const auto entries = history();
    ASSERT_FALSE(entries.empty());
    qint64 total = 0;
    for (const HistoryEntry &entry : entries)
        total += entry.bytesKept;
    // The total may pass the limit in one case: when the newest entry alone is larger, since that
    // one is kept whatever its size.
    EXPECT_TRUE(total <= limit || entries.size() == 1U) << total << " of " << limit;
    EXPECT_EQ(entries.back().name, u"Fourth"_s);
    EXPECT_NE(entries.front().name, u"First"_s);
    EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(),
              qsizetype(entries.size()));
    // Four changes were made and none undone, so those missing from the list are the ones dropped:
    // with one entry left the count is 3.
    EXPECT_EQ(*droppedChanges(open), 4 - int(entries.size()));

    // A limit below one entry still keeps the newest, so the last change can be undone.
    QSettings().setValue(QString::fromLatin1(HistoryLimitKey), 1);
    ASSERT_TRUE(replaceData(open, ops, {{0, 900}}, u"Fifth"_s).ok());
    ASSERT_EQ(history().size(), 1U);
    // Five changes have been made and one entry is left, so the count is 4 in all. It is kept
    // across changes and goes back to 0 when the history is cleared.
    EXPECT_EQ(*droppedChanges(open), 4) << "the count adds up over the changes";
    ASSERT_TRUE(undoChange(open, ops).ok());
    ASSERT_TRUE(clearHistory(open).ok());
    EXPECT_EQ(*droppedChanges(open), 0);
}

// The second bank has the same file name and the same sounds, so neither its name nor its contents
// can tell the two apart; the folder it lies in has to.
TEST_F(History, BanksOfOneNameInDifferentFoldersKeepTheirOwnHistories) {
    BankFolder otherFolder;
    const QString otherSdt =
        otherFolder.writeBank(u"sfx.sdt"_s, backToBack(std::vector<int32_t>(12, 100)));
    SoundBank mine = bank();
    SoundBank theirs = openBankOrFail(otherSdt, otherFolder.folder());
    FileOps ops;
    ASSERT_TRUE(replaceData(mine, ops, {{1, 10}}, u"Mine"_s).ok());
    ASSERT_TRUE(replaceData(theirs, ops, {{2, 20}}, u"Theirs"_s).ok());
    const auto theirHistory = readHistory(theirs);
    ASSERT_TRUE(theirHistory.ok());
    ASSERT_EQ(theirHistory->size(), 1U);
    EXPECT_EQ(theirHistory->front().name, u"Theirs"_s);
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history().front().name, u"Mine"_s);
    // Clearing one history must leave the other. It is also needed here for tidiness, as TearDown
    // clears the history of the fixture's own bank and not this one.
    EXPECT_TRUE(clearHistory(theirs).ok());
    EXPECT_EQ(history().size(), 1U);
}

TEST_F(History, AKillAtAnyStepOfAnUndoLeavesTheBankAndTheHistoryBeforeOrAfter) {
    const Files before = files();
    {
        SoundBank open = bank();
        FileOps ops;
        ASSERT_TRUE(replaceData(open, ops, {{1, 700}, {7, 0}}, u"Import"_s).ok());
    }
    const Files after = files();
    int steps = 0;
    {
        SoundBank open = bank();
        FileOps counting;
        // One counter runs over an undo and a redo, and half the total is taken as the steps of
        // one of them: 30 steps counted would give kills at 1 to 15. The redo also returns the
        // bank to the changed state the loop starts from.
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(undoChange(open, counting).ok());
        ASSERT_EQ(files(), before);
        ASSERT_TRUE(redoChange(open, counting).ok());
        ASSERT_EQ(files(), after);
        steps /= 2;
    }
    ASSERT_GT(steps, 4);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        runKilledAtStep(killed, [&](FileOps &ops) {
            SoundBank open = bank();
            return undoChange(open, ops).ok();
        });
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
        const Files now = files();
        ASSERT_TRUE(now == before || now == after);
        // The history agrees with the bank: the other state is one step away.
        SoundBank open = bank();
        FileOps ops;
        // Either way the round ends with the change in place, which the next kill needs: a
        // finished undo is redone, and one that never happened needs nothing done.
        if (now == before) {
            ++sawBefore;
            ASSERT_TRUE(redoChange(open, ops).ok());
        } else {
            ++sawAfter;
            EXPECT_EQ(undoRefusal(open, undoableChange(history()), false), QString());
        }
        EXPECT_EQ(files(), after);
        EXPECT_EQ(history().size(), 1U);
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

// The next change settles an undo a kill left unsettled in its entry's hash, that of an older
// history here: done, the entry is dropped as a redo step; not done, it stays to undo.
TEST_F(History, AKilledUndoOfAnEntryOfAnOlderHistoryIsSettledByTheNextChange) {
    const Files before = files();
    // Puts the bank back to the start, makes one import and rewrites its entry with the older
    // hash. An ASSERT that fails in here leaves the lambda and not the test.
    const auto importAsAnOlderHistory = [&] {
        ASSERT_TRUE(clearHistory(bank()).ok());
        folder.write(u"sfx.sdt"_s, before.first);
        folder.write(u"sfx.raw"_s, before.second);
        SoundBank open = bank();
        FileOps ops;
        ASSERT_TRUE(replaceData(open, ops, {{1, 700}, {7, 0}}, u"Import"_s).ok());
        writeAsAnOlderHistory({before, files()});
    };
    importAsAnOlderHistory();
    const Files after = files();
    int steps = 0;
    {
        SoundBank open = bank();
        FileOps counting;
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(undoChange(open, counting).ok());
    }
    ASSERT_GT(steps, 4);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        // The whole setup is made again in each round, because the change that follows the kill
        // adds an entry and may drop the import.
        importAsAnOlderHistory();
        runKilledAtStep(killed, [&](FileOps &ops) {
            SoundBank open = bank();
            return undoChange(open, ops).ok();
        });
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
        const Files now = files();
        ASSERT_TRUE(now == before || now == after);
        SoundBank open = bank();
        FileOps ops;
        // A change to sound 3, which the import of sounds 1 and 7 did not touch. Before it adds
        // its own entry it has to find out from the older identities whether the killed undo took
        // place.
        ASSERT_TRUE(
            setFields(open, ops, {{3, {{RecordField::SampleRate, 11025}}, std::nullopt, {}}}).ok());
        std::vector<QString> names;
        for (const HistoryEntry &entry : history()) {
            EXPECT_FALSE(entry.undone);
            names.push_back(entry.name);
        }
        if (now == before) {
            ++sawBefore;
            // The undo had been done, so the import was a redo step that the new change dropped.
            // In the other branch the import is still done and stays in front of the new entry.
            EXPECT_EQ(names, (std::vector<QString>{u"Pitch"_s}));
        } else {
            ++sawAfter;
            EXPECT_EQ(names, (std::vector<QString>{u"Import"_s, u"Pitch"_s}));
        }
        EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(),
                  qsizetype(names.size()));
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

TEST_F(History, AKillAtAnyStepOfANewChangeAfterAnUndoLeavesItWithItsEntryOrTheRedoStep) {
    const Files first = files();
    // Leaves the bank as it was at first, with one undone entry that could be redone. That is the
    // state in which a new change has something to drop.
    const auto changeAndUndo = [&] {
        SoundBank open = bank();
        FileOps ops;
        ASSERT_TRUE(replaceData(open, ops, {{1, 700}}, u"Import 'One'"_s).ok());
        ASSERT_TRUE(undoChange(open, ops).ok());
        ASSERT_EQ(files(), first);
    };
    changeAndUndo();
    int steps = 0;
    {
        SoundBank open = bank();
        FileOps counting;
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(replaceData(open, counting, {{3, 50}}, u"Import 'Two'"_s).ok());
    }
    const Files two = files();
    ASSERT_GT(steps, 4);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        folder.write(u"sfx.sdt"_s, first.first);
        folder.write(u"sfx.raw"_s, first.second);
        ASSERT_TRUE(clearHistory(bank()).ok());
        changeAndUndo();
        runKilledAtStep(killed, [&](FileOps &ops) {
            SoundBank open = bank();
            return replaceData(open, ops, {{3, 50}}, u"Import 'Two'"_s).ok();
        });
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
        const Files now = files();
        ASSERT_TRUE(now == first || now == two);
        const auto entries = history();
        ASSERT_FALSE(entries.empty());
        SoundBank open = bank();
        FileOps ops;
        // The new change did not happen, so the undone entry must still be there and fit the bank.
        // Dropping it before the change was certain would lose a redo step for nothing.
        if (now == first) {
            ++sawBefore;
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_TRUE(entries.front().undone);
            EXPECT_EQ(undoRefusal(open, redoableChange(entries), true), QString());
        } else {
            // The change dropped the step it made unreachable, as when it is not killed.
            ++sawAfter;
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_EQ(entries.front().name, u"Import 'Two'"_s);
            EXPECT_FALSE(redoableChange(entries));
            ASSERT_TRUE(undoChange(open, ops).ok());
            EXPECT_EQ(files(), first);
        }
        // One kept file in either case: that of the redo step or that of the new change. Two would
        // mean that the kill left one behind.
        EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(), 1);
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

// The log written after a step is not flushed, and a power cut may bring back the one before it:
// each step is settled again from the kept files it wrote.
TEST_F(History, AStepWhoseLogIsLostIsSettledFromItsKeptFiles) {
    SoundBank open = bank();
    FileOps ops;
    const Files first = files();
    const QString log = historyFolderOf(sdtPath) + u"/log.dat"_s;
    // The steps build on each other and run in order: each starts from the bank and the history
    // the one before it left, and each ends with a single entry.
    struct Step {
        const char *name;
        std::function<bool()> run;
        const char16_t *entry; // the one entry after the step
        bool undone;
    };
    const Step steps[] = {
        {"change",
         [&] {
             return replaceData(open, ops, {{1, 300}}, u"Import 'One'"_s).ok();
         },
         u"Import 'One'", false},
        {"undo", [&] { return undoChange(open, ops).ok(); }, u"Import 'One'", true},
        {"redo", [&] { return redoChange(open, ops).ok(); }, u"Import 'One'", false},
        {"undo again", [&] { return undoChange(open, ops).ok(); }, u"Import 'One'", true},
        {"change dropping the undone one",
         [&] {
             return replaceData(open, ops, {{4, 20}}, u"Import 'Two'"_s).ok();
         },
         u"Import 'Two'", false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The first step finds no log yet. For it the lost log means no log at all, and the entry
        // has to come from the kept file alone.
        const QByteArray logBefore = QFile::exists(log) ? readFileBytes(log) : QByteArray();
        ASSERT_TRUE(step.run());
        const Files made = files();
        // Puts the log from before the step in place of the new one while the bank and the kept
        // files stay as the step left them. The file is closed at the end of the block, so its
        // bytes are written before the history is read.
        QFile::remove(log);
        if (!logBefore.isEmpty()) {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(logBefore);
        }
        const auto entries = history();
        ASSERT_EQ(entries.size(), 1U);
        EXPECT_EQ(entries.front().name, QString::fromUtf16(step.entry));
        EXPECT_EQ(entries.front().undone, step.undone);
        EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(), 1);
        // Settling the step mends the log and must not touch the bank, which already holds the
        // result.
        EXPECT_EQ(files(), made);
    }
    // Import 'One' was undone when Import 'Two' was made, so undoing 'Two' by itself leads back to
    // the first state.
    ASSERT_TRUE(undoChange(open, ops).ok());
    EXPECT_EQ(files(), first);
}

// What an undo or redo brings back is unpacked in memory when it is small, else into a temporary
// file: a sound of 9 MB is redone through one.
TEST_F(History, AChangeOfALargeSoundIsUndoneAndRedoneByteForByte) {
    const Files before = files();
    SoundBank open = bank();
    FileOps ops;
    // 9 << 20 is 9437184 bytes. The undo brings back 100 bytes and the redo the large sound, so
    // the two go through the two ways of unpacking.
    ASSERT_TRUE(replaceData(open, ops, {{4, 9 << 20}}, u"Import 'Large'"_s).ok());
    const Files after = files();
    ASSERT_TRUE(undoChange(open, ops).ok());
    EXPECT_EQ(files(), before);
    ASSERT_TRUE(redoChange(open, ops).ok());
    EXPECT_EQ(files(), after);
    // The temporary file must be gone when the redo is over; one left here would take up space
    // that no entry accounts for.
    EXPECT_TRUE(QDir(historyFolderOf(sdtPath)).entryList({u"unpack-*"_s}, QDir::Files).isEmpty());
}

// A change's kept bytes travel in its journal, which then becomes their kept file; a journal on
// another file system than the history (the game on one disk, the user's data on another) cannot
// be renamed into it and is copied there instead.
TEST_F(History, AChangeOnAnotherFileSystemThanTheHistoryIsKeptByACopy) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // QStorageInfo can tell the file system of a folder only if the folder exists.
    ASSERT_TRUE(QDir().mkpath(data));
    QTemporaryDir elsewhere(u"/dev/shm/sondrel-XXXXXX"_s);
    // The test needs a bank and a history on two file systems. Where /dev/shm is missing or lies
    // on the same one it is skipped, as the copy would not be reached.
    if (!elsewhere.isValid() || QStorageInfo(elsewhere.path()) == QStorageInfo(data))
        GTEST_SKIP() << "no second file system here";
    for (const QString &name : {u"sfx.sdt"_s, u"sfx.raw"_s})
        ASSERT_TRUE(QFile::copy(folder.path(name), elsewhere.filePath(name)));
    const QString otherSdt = elsewhere.filePath(u"sfx.sdt"_s);
    const auto contents = [&] {
        return std::pair(readFileBytes(otherSdt), readFileBytes(elsewhere.filePath(u"sfx.raw"_s)));
    };
    const Files before = contents();
    SoundBank open = openBankOrFail(otherSdt, elsewhere.path());
    FileOps ops;
    ASSERT_TRUE(replaceData(open, ops, {{1, 300}, {11, 3}}, u"Import"_s).ok());
    ASSERT_NE(contents(), before);
    // Only the index and the data file may be left beside the bank; a journal that was copied and
    // not removed would show up as a third.
    EXPECT_EQ(filesBelow(elsewhere.path()).size(), 2U);
    const auto entries = readHistory(open);
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries->size(), 1U);
    EXPECT_EQ(entries->front().bytesKept,
              keptSize(historyFolderOf(otherSdt), entries->front().kept));
    ASSERT_TRUE(undoChange(open, ops).ok());
    EXPECT_EQ(contents(), before);
    // This bank is not the fixture's, so TearDown would leave its history behind.
    EXPECT_TRUE(clearHistory(open).ok());
}

TEST_F(History, AReaderLeavesTheStepOfAProgramHoldingTheBanksLockAlone) {
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(replaceData(open, ops, {{1, 300}}, u"Import"_s).ok());
    // As another program sees it after writing the step's kept file, before the log.
    ASSERT_TRUE(QFile::remove(historyFolderOf(sdtPath) + u"/log.dat"_s));
    {
        // While the lock is held, the kept file without an entry may belong to a step still under
        // way. The reader must neither record it nor remove it, so the history reads as empty and
        // the file stays.
        auto lock = BankLock::acquire(locateBank(sdtPath, folder.path(u"sfx.raw"_s)), 0);
        ASSERT_TRUE(lock.ok());
        EXPECT_TRUE(history().empty());
        EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(), 1);
    }
    // The lock was released at the end of the block. The same kept file now belongs to a step
    // nobody is working on, and reading the history enters it.
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history().front().name, u"Import"_s);
}

// Every file the program reads may be cut short or not what its name says.
// Each change appends its update to the log, which is written whole again every few dozen: the
// history reads the same across those rewrites, undone steps and dropped redo steps included.
TEST_F(History, AHistoryOfManyChangesReadsTheSameAcrossItsLogsRewrites) {
    SoundBank open = bank();
    FileOps ops;
    QStringList expected;
    for (int i = 0; i < 80; ++i) {
        const QString name = u"Pitch "_s + QString::number(i);
        // The rate 8000 + i differs for each i, so sound 0 goes from 8000 to 8012 when i is 12.
        // Setting a rate a sound already has would enter no history and put the list of names out
        // of step.
        ASSERT_TRUE(writeBankChange(open, {{i % 12, {{RecordField::SampleRate, 8000 + i}}, {}, {}}},
                                    ops, WriteMethod::Cheapest, nullptr, name)
                        .ok());
        expected.append(name);
        // True for i = 8, 17 and so on up to 71, eight times in all. Two names go each time, so 64
        // of the 80 are left at the end.
        if (i % 9 == 8) {
            // Two undone, then dropped by the next change.
            ASSERT_TRUE(undoChange(open, ops).ok());
            ASSERT_TRUE(undoChange(open, ops).ok());
            // The two entries stay in the log as redo steps until the next change. The list can
            // drop them at once because it is compared only after the loop, whose last change
            // comes later than the last of these undos.
            expected.removeLast();
            expected.removeLast();
        }
    }
    // Nothing follows this undo, so its entry is kept as a redo step: the name stays in the list
    // and only the last entry is marked undone.
    ASSERT_TRUE(undoChange(open, ops).ok());
    const auto entries = history();
    QStringList names;
    for (const HistoryEntry &entry : entries)
        names.append(entry.name);
    EXPECT_EQ(names, expected);
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(entries.back().undone);
    EXPECT_FALSE(entries[entries.size() - 2].undone);
}

// The log is written whole by the first change and then has each change's update appended; an
// update cut short ends it there, and its step is settled from its kept file.
TEST_F(History, ALogCutShortOrNotOursIsAFileErrorAndTheNextChangeBeginsAHistoryOfItsOwn) {
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(replaceData(open, ops, {{1, 300}}, u"One"_s).ok());
    const QString log = historyFolderOf(sdtPath) + u"/log.dat"_s;
    // The size of the log with one entry marks where the update of the second change begins. A cut
    // at or after it damages the update, a cut before it damages the log itself.
    const qsizetype firstWritten = readFileBytes(log).size();
    ASSERT_TRUE(
        setFields(open, ops, {{2, {{RecordField::SampleRate, 8000}}, std::nullopt, {}}}).ok());
    const QByteArray whole = readFileBytes(log);
    ASSERT_GT(whole.size(), firstWritten);
    // Within this test the name hides the store's own writeLog, so raw bytes are written here and
    // not a log. WriteOnly empties the file first, which leaves nothing of the longer log after a
    // cut.
    const auto writeLog = [&](const QByteArray &bytes) {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    for (qsizetype cut = firstWritten; cut < whole.size(); cut += 7) {
        SCOPED_TRACE("update cut at " + std::to_string(cut));
        writeLog(whole.first(cut));
        const auto read = readHistory(bank());
        ASSERT_TRUE(read.ok());
        // Both changes are still there: the first from the whole part of the log, the second from
        // its kept file. The first cut leaves out the update entirely.
        EXPECT_EQ(read->size(), 2U);
    }
    std::vector<std::pair<std::string, QByteArray>> broken;
    // Starts at 0, so an empty log is among the broken ones: it is a file error and does not pass
    // for a bank without history.
    for (qsizetype cut = 0; cut < firstWritten; cut += 7)
        broken.emplace_back("cut at " + std::to_string(cut), whole.first(cut));
    QByteArray countless = whole.first(20);
    // Overwrites the four bytes at 16 with 0xffffffff, a count of 4294967295 with nothing after
    // it. Reading has to end in the same error as the other broken logs.
    countless.replace(16, 4, "\xff\xff\xff\xff");
    broken.emplace_back("a count of 4 billion entries", countless);
    broken.emplace_back("JSON", QByteArray("{\"dropped\": 0, \"entries\": [{}]}"));
    for (const auto &[name, bytes] : broken) {
        SCOPED_TRACE(name);
        writeLog(bytes);
        const auto read = readHistory(bank());
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.failure().message, fileErrorMessage());
    }
    // A log that cannot be read must not stop the user from changing the bank. The change goes
    // through and starts a new log, in which the two earlier changes are gone.
    ASSERT_TRUE(replaceData(open, ops, {{3, 50}}, u"Two"_s).ok());
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history().front().name, u"Two"_s);
}

// Histories written when a change of sounds kept its records and its data in two files, and the
// log was JSON with an array of [index, data kept] per sound.
TEST_F(History, AChangeKeptAsOlderHistoriesKeptItIsUndone) {
    const Files before = files();
    SoundBank open = bank();
    FileOps ops;
    ASSERT_TRUE(replaceData(open, ops, {{2, 0}, {5, 333}}, u"Import"_s).ok());
    const Files after = files();
    const QString stem = historyFolderOf(sdtPath) + u'/' + history().front().kept;
    QBuffer kept;
    ASSERT_TRUE(kept.open(QIODevice::ReadWrite));
    ASSERT_TRUE(decompressFile(stem + u".zst"_s, kept).ok());
    ASSERT_TRUE(QFile::remove(stem + u".zst"_s));
    // The kept file begins with the records of the two changed sounds, followed by their data, so
    // it is split after two records to make the two files of the older form.
    const qsizetype recordsSize = 2 * RecordSizeOf(open.kind);
    for (const auto &[extension, bytes] :
         {std::pair{u".sdt.zst"_s, kept.data().first(recordsSize)},
          std::pair{u".raw.zst"_s, kept.data().sliced(recordsSize)}}) {
        ZstdFileWriter writer(stem + extension);
        ASSERT_TRUE(writer.add(bytes.constData(), bytes.size()).ok());
        ASSERT_TRUE(writer.finish().ok());
    }
    const HistoryEntry made = history().front();
    const auto identity = [](const BankIdentity &id) {
        // JSON has no 64-bit integers, so the sizes are stored as doubles, and the hash is stored
        // as hex text because it is raw bytes.
        return QJsonObject{{u"sdtSize"_s, double(id.sdtSize)},
                           {u"recordsHash"_s, QString::fromLatin1(id.recordsHash.toHex())},
                           {u"rawSize"_s, double(id.rawSize)}};
    };
    const QJsonObject entry{{u"id"_s, made.id},
                            {u"name"_s, made.name},
                            {u"time"_s, made.time.toString(Qt::ISODate)},
                            {u"undone"_s, false},
                            {u"pending"_s, 0},
                            {u"before"_s, identity(made.before)},
                            {u"after"_s, identity(made.after)},
                            {u"wholeBank"_s, false},
                            {u"sounds"_s, QJsonArray{QJsonArray{2, true}, QJsonArray{5, true}}},
                            {u"kept"_s, made.kept},
                            {u"pendingKept"_s, QString()},
                            {u"bytesKept"_s, double(made.bytesKept)}};
    const QString folderOfHistory = historyFolderOf(sdtPath);
    // The log in the current form has to go, or the history would be read from it and the older
    // one never tried.
    ASSERT_TRUE(QFile::remove(folderOfHistory + u"/log.dat"_s));
    QFile logFile(folderOfHistory + u"/log.json"_s);
    ASSERT_TRUE(logFile.open(QIODevice::WriteOnly));
    logFile.write(
        QJsonDocument(QJsonObject{{u"dropped"_s, 0}, {u"entries"_s, QJsonArray{entry}}}).toJson());
    // Closing writes out what the file still buffers; without it the history could be read from a
    // log that is incomplete.
    logFile.close();
    // The older array of pairs, [2, true] and [5, true], comes out as the plain list of sound
    // indexes.
    EXPECT_EQ(history().front().sounds, (std::vector<int>{2, 5}));
    ASSERT_TRUE(undoChange(open, ops).ok());
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(logFile.exists()) << "the log is written anew in its own form";
    // The kept files are still in the older two-part form, so the redo shows that they serve in
    // both directions.
    ASSERT_TRUE(redoChange(open, ops).ok());
    EXPECT_EQ(files(), after);
}

TEST_F(History, AKillAtAnyStepOfAnUndoOfSeveralLeavesAllOrNoneUndone) {
    std::vector<Files> states;
    {
        SoundBank open = bank();
        FileOps ops;
        states = makeOverlappingChanges(open, ops, [this] { return files(); });
    }
    // Entry 1 is the second of the four changes, so undoing back to it undoes three and leaves
    // states[1] with the first change in place.
    const QString firstUndone = history()[1].id;
    int steps = 0;
    {
        SoundBank open = bank();
        FileOps counting;
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(undoBackTo(open, counting, firstUndone).ok());
        ASSERT_EQ(files(), states[1]);
        // The three redos use ops of their own, so their steps do not enter the count. They bring
        // back states[4], where the loop starts.
        FileOps ops;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(redoChange(open, ops).ok());
        ASSERT_EQ(files(), states[4]);
    }
    ASSERT_GT(steps, 4);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        runKilledAtStep(killed, [&](FileOps &ops) {
            SoundBank open = bank();
            return undoBackTo(open, ops, firstUndone).ok();
        });
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
        const Files now = files();
        // states[2] and states[3] would mean that some of the changes were undone and others not;
        // the three must go back as a single step.
        ASSERT_TRUE(now == states[1] || now == states[4]);
        const auto entries = history();
        ASSERT_EQ(entries.size(), 4U);
        SoundBank open = bank();
        FileOps ops;
        if (now == states[1]) {
            ++sawAfter;
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(entries[i].undone, i >= 1) << i;
            // Each entry undone together is redone on its own, from states[2] up to states[4],
            // which also puts the bank back for the next kill.
            for (size_t i = 2; i <= 4; ++i) {
                ASSERT_TRUE(redoChange(open, ops).ok());
                ASSERT_EQ(files(), states[i]);
            }
        } else {
            ++sawBefore;
            for (const HistoryEntry &entry : entries)
                EXPECT_FALSE(entry.undone);
        }
        // Only the entries keep files: nothing of the killed step is left behind.
        EXPECT_EQ(QDir(historyFolderOf(sdtPath)).entryList({u"*.zst"_s}, QDir::Files).size(), 4);
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

// One sound's change in BankIdentity's cases: new data of a length (-1 keeps it), a new rate.
struct IdentityCaseEdit {
    int index;
    int length;
    // Used only when it is above 0, so 0 leaves the rate of the sound as it is.
    int32_t rate;
};

// The identity of a bank's files is the identity of their whole records, whatever their count
// and a trailing piece shorter than a record, in either hash; the older one is what histories
// written before hold, BLAKE2b-256 of the records.
TEST(BankIdentity, OfTheFilesIsOfTheirWholeRecords) {
    BankFolder dir;
    // 4095, 4096 and 4097 lie around the piece of 4096 records in which the index file is read,
    // where a mistake at the edge between two pieces would show.
    for (const int count : {1, 4095, 4096, 4097, MaxSounds}) {
        SCOPED_TRACE(count);
        std::vector<int32_t> lengths(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            lengths[std::size_t(i)] = 2 * (i % 1000);
        const QByteArray records = encodeRecords(GameKind::Gta, backToBack(lengths));
        // Five bytes after the last record, too few to make another one. They count in the size of
        // the file but must stay out of the hash.
        const QString sdt = dir.write(u"misbrief.sdt"_s, records + "12345");
        // The data file has 30 bytes whatever the records claim, because the identity takes
        // nothing from it but its size.
        const QString raw = dir.write(u"misbrief.raw"_s, QByteArray(30, 0));
        for (const IdentityHash hash : {IdentityHash::Xxh3, IdentityHash::Blake2b}) {
            const ResultOf<BankIdentity> files = identityOfFiles(sdt, raw, GameKind::Gta, hash);
            ASSERT_TRUE(files.ok());
            EXPECT_EQ(*files, identityOf(QFileInfo(sdt).size(), records, 30, hash));
            EXPECT_EQ(files->hash(), hash);
        }
        // Checks the older hash against Qt's own BLAKE2b-256 and not just against itself, since
        // logs already on disk hold that value.
        EXPECT_EQ(identityOf(0, records, 0, IdentityHash::Blake2b).recordsHash,
                  QCryptographicHash::hash(records, QCryptographicHash::Blake2b_256));
    }
}

// A change takes its identities from the index file read a piece of records at a time, and the
// one after it from the pieces as the change leaves them: each must be the identity of the files
// before and after it, whether its records lie in one piece or across two, move with new data, or
// come from another program's change.
TEST(BankIdentity, AChangeRecordsTheIdentitiesOfTheFilesBeforeAndAfterIt) {
    struct Case {
        const char *name;
        // Pieces of 4096 records split the 9000 sounds into 0 to 4095, 4096 to 8191 and 8192 to
        // 8999. The edits below pick sounds on both sides of the first edge and the very last one
        // in the short final piece.
        std::vector<IdentityCaseEdit> edits;
        bool outside = false;
    };
    const Case cases[] = {
        {"a field of the first sound", {{0, -1, 11025}}},
        {"fields of sounds across two pieces", {{4095, -1, 11025}, {4096, -1, 11025}}},
        {"the last sound's field", {{8999, -1, 11025}}},
        {"new data moving every later record", {{4000, 150, 0}}},
        {"a field after another program's change", {{10, -1, 11025}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BankFolder folder;
        const QString sdt =
            folder.writeBank(u"sfx.sdt"_s, backToBack(std::vector<int32_t>(9000, 100)));
        const QString raw = folder.path(u"sfx.raw"_s);
        SoundBank bank = openBankOrFail(sdt, folder.folder());
        // A second opening of the same bank plays the other program: its change goes to the files
        // while bank still holds the records from before it.
        if (c.outside) {
            SoundBank other = openBankOrFail(sdt, folder.folder());
            FileOps ops;
            ASSERT_TRUE(
                setFields(other, ops, {{6000, {{RecordField::LoopStart, 7}}, {}, {}}}).ok());
        }
        // Taken after the outside change, because the entry must name the state the files were
        // really in and not the one that bank remembers.
        const auto before = identityOfFiles(sdt, raw, GameKind::Gta3);
        ASSERT_TRUE(before.ok());
        std::vector<std::unique_ptr<QBuffer>> buffers;
        std::vector<SoundChange> changes;
        for (const IdentityCaseEdit &edit : c.edits) {
            SoundChange &change = changes.emplace_back();
            change.index = edit.index;
            // A rate of 0 and a length of -1 each leave their part of the change empty, so a case
            // can set fields, data or both.
            if (edit.rate > 0)
                change.fields = {{RecordField::SampleRate, edit.rate}};
            if (edit.length >= 0) {
                auto &buffer = buffers.emplace_back(std::make_unique<QBuffer>());
                buffer->setData(QByteArray(edit.length, 'n'));
                buffer->open(QIODevice::ReadOnly);
                change.data = SampleData{buffer.get(), 0, edit.length};
            }
        }
        FileOps ops;
        const auto changed = writeBankChange(bank, changes, ops, WriteMethod::InPlace);
        ASSERT_TRUE(changed.ok());
        // The change has to notice that the index file is no longer what the bank was read from
        // and read it again, and must not report this when nobody else wrote to it.
        EXPECT_EQ(changed->reread, c.outside);
        const auto after = identityOfFiles(sdt, raw, GameKind::Gta3);
        ASSERT_TRUE(after.ok());
        const auto entries = readHistory(bank);
        ASSERT_TRUE(entries.ok());
        ASSERT_FALSE(entries->empty());
        // back() is the entry just made; in the outside case the other program's change may stand
        // before it in the same history.
        EXPECT_EQ(entries->back().before, *before);
        EXPECT_EQ(entries->back().after, *after);
        EXPECT_NE(*after, *before);
        EXPECT_EQ(bank.records, openBankOrFail(sdt, folder.folder()).records);
        // These tests do not use the History fixture, so no TearDown clears what they leave in the
        // user's data folder.
        ASSERT_TRUE(clearHistory(bank).ok());
    }
}

} // namespace

} // namespace sondrel
