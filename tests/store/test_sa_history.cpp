// The history of a San Andreas folder: every kind of change undone and redone, the folder's files
// byte for byte; undo refused after an outside change; a kill at every file step of an undo.
#include "store/sa_history.h"

#include "store/detail/bank_lock.h"
#include "store/detail/history_log.h"
#include "store/detail/sa_place.h"
#include "store/sa_change.h"
#include "store/sa_open.h"
#include "support/bank_fixture.h"
#include "support/killed_run.h"
#include "support/sa_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

using Files = std::map<QString, QByteArray>;

// A value-returning helper cannot use ASSERT, so a failed read is recorded as a test failure and
// an empty folder is returned. The test goes on, and its later checks then run on a folder without
// banks.
SaFolder openOrFail(const QString &audio) {
    ResultOf<SaFolder> read = openSaFolder(audio);
    if (!read)
        ADD_FAILURE() << read.failure().message.toStdString();
    return read ? std::move(*read) : SaFolder();
}

// Samples for a sound, each byte its own.
struct Samples {
    // The bytes count up from the seed and start over after 23, so seed 'a' gives 'a' to 'w' and
    // then 'a' again. Different seeds therefore give different contents at the same length, which
    // the tests need to tell one import from another.
    explicit Samples(int length, char seed) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            bytes[i] = char(seed + i % 23);
        // The data has to be set before the buffer is opened, because QBuffer ignores setData
        // while it is open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
    }
    // The result points at this object's buffer, so the Samples must outlive the change that reads
    // it. The callers keep it as a local until the write has returned.
    SampleData data() { return {&buffer, 0, buffer.size()}; }
    QBuffer buffer;
};

// Every bank's place and sounds, then the paks' sizes, as the folder in memory has them.
std::vector<std::vector<qint64>> shapeOf(const SaFolder &folder) {
    // Comparing this for the folder a change has updated in memory and for one freshly read shows
    // whether the two agree. A bank's row holds 3 numbers and 5 more for each sound, so bank 1
    // with 3 sounds gives 18. Banks and paks are told apart by position alone, so their order
    // counts too.
    std::vector<std::vector<qint64>> shape;
    for (const SaBank &bank : folder.banks) {
        std::vector<qint64> &row = shape.emplace_back(
            std::vector<qint64>{bank.place.pak, bank.place.offset, bank.place.dataSize});
        for (const SaSound &sound : bank.sounds)
            row.insert(row.end(), {sound.offset, sound.size, sound.loopStart, sound.sampleRate,
                                   sound.headroom});
    }
    for (const SaPak &pak : folder.paks)
        shape.push_back({pak.size});
    return shape;
}

// Keeps just success or failure of the write. A change lists the sound's index, then new samples,
// sample rate, loop start and headroom, where empty braces mean no new value is given.
Result changeSounds(SaFolder &folder, int bank, const std::vector<SaSoundChange> &changes) {
    FileOps ops;
    return writeSaBankChange(folder, bank, changes, ops).result();
}

// A change that leaves unused space in GENRL, for a compaction to reclaim.
Result moveBankOne(SaFolder &folder) {
    // Tests use this as a cheap first history entry as well, since it also gives a later
    // compaction something to do.
    return changeSounds(folder, 1, {saClearChange(0)});
}

// One row of the parameterised test: make performs a change that must add a single history entry,
// and entryName is the name that entry has to carry.
struct SaChangeKind {
    const char *name;
    std::function<Result(SaFolder &)> make;
    QString entryName;
    // Made first, outside what is undone.
    std::function<Result(SaFolder &)> prepare = {};
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failure would show the struct as raw bytes.
void PrintTo(const SaChangeKind &kind, std::ostream *out) {
    *out << kind.name;
}

// Changes count sounds from 0 while entry names count them from 1, and the bank number is the same
// in both: sound index 1 of bank 1 appears as 'Bank 1, sound 2'. A change of two sounds is named
// by their count.
const SaChangeKind kinds[] = {
    {"import same length",
     [](SaFolder &f) {
         // Sound 1 of bank 1 is written with length 400 by SetUp, so this import fits its old
         // place. The next kind brings 900 and does not.
         Samples samples(400, 'k');
         return changeSounds(f, 1, {{1, samples.data(), 16000, {}, {}}});
     },
     u"Change 'Bank 1, sound 2'"_s},
    {"import another length",
     [](SaFolder &f) {
         Samples samples(900, 'm');
         FileOps ops;
         // The last argument names the entry. Calls that leave it out, as changeSounds does, get a
         // name made from the sounds changed.
         return writeSaBankChange(f, 1, {{1, samples.data(), {}, {}, {}}}, ops, nullptr, {},
                                  u"Import 'Bank 1, sound 2'"_s)
             .result();
     },
     u"Import 'Bank 1, sound 2'"_s},
    {"clear two",
     [](SaFolder &f) {
         return changeSounds(f, 1, {saClearChange(0), saClearChange(2)});
     },
     u"Change 2 sounds"_s},
    {"pitch",
     [](SaFolder &f) {
         return changeSounds(f, 3, {{1, {}, 8000, {}, {}}});
     },
     u"Change 'Bank 3, sound 2'"_s},
    {"loop start and headroom",
     [](SaFolder &f) {
         return changeSounds(f, 1, {{0, {}, {}, 20, -300}, {2, {}, {}, -1, {}}});
     },
     u"Change 2 sounds"_s},
    {"several banks",
     [](SaFolder &f) {
         Samples longer(700, 'p');
         Samples same(60, 'q');
         FileOps ops;
         // Bank 0 lies in GENRL and bank 3 in FEET, so a single entry has to cover two paks. It
         // also mixes a longer sound, 300 to 700, with one of unchanged length, 60.
         return writeSaBanksChange(
                    f, {{0, {{0, longer.data(), {}, {}, {}}}}, {3, {{1, same.data(), {}, {}, 7}}}},
                    ops, nullptr, {}, u"Import Folder"_s)
             .result();
     },
     u"Import Folder"_s},
    {"compact",
     [](SaFolder &f) {
         // Pak 1 is GENRL. The preparation step has to come first, as it leaves the unused space
         // that the compaction reclaims.
         FileOps ops;
         return compactSaPak(f, 1, ops).result();
     },
     u"Compact 'GENRL'"_s, moveBankOne},
};

// Two paks, four banks: bank 1 of 3 sounds in GENRL between two others.
class SaHistory : public testing::Test {
protected:
    void SetUp() override {
        // The number before a bank's sounds is the index of its pak: banks 0, 1 and 2 go to GENRL
        // (1) and bank 3 to FEET (0). A sound gives length, loop start, sample rate and headroom.
        // Many tests count on these lengths to choose an import of the same or another size.
        audio =
            fixture.write({u"FEET"_s, u"GENRL"_s},
                          {{1, {{300, -1, 22050, 0}}},
                           {1, {{200, 10, 22050, -100}, {400, -1, 11025, 0}, {100, 0, 8000, 5}}},
                           {1, {{500}}},
                           {0, {{50}, {60}}}});
    }
    // Tests expect exact entry counts and index entries from 0, so no history may carry over from
    // one to the next. The folder is opened again here, so a test has to leave it readable.
    void TearDown() override { ASSERT_TRUE(clearHistory(saHistorySubject(folder())).ok()); }

    // Reads the folder from disk at each call, which makes it the independent witness against a
    // SaFolder that changes have updated in memory. Opening also settles whatever a killed change
    // or undo left behind, and the kill tests depend on that.
    SaFolder folder() const { return openOrFail(audio); }
    // Entries come oldest first, so back() is the newest change. A failed read is reported and
    // yields an empty list.
    std::vector<HistoryEntry> history() const {
        auto entries = readHistory(saHistorySubject(folder()));
        EXPECT_TRUE(entries.ok());
        return entries ? *entries : std::vector<HistoryEntry>{};
    }
    // Gives the reason why the next undo, or with redo set the next redo, would be refused, and an
    // empty string when it would be allowed. Nothing in the folder is changed by asking, so tests
    // can call it between steps.
    QString refusal(bool redo = false) const {
        const auto entries = history();
        return undoRefusal(saHistorySubject(folder()),
                           redo ? redoableChange(entries) : undoableChange(entries), redo);
    }

    SaFolderFixture fixture;
    QString audio;
};

// Takes the parameter through WithParamInterface because SaHistory is a plain test fixture, which
// the tests without parameters share.
class SaHistoryOfKinds : public SaHistory, public testing::WithParamInterface<SaChangeKind> {};

TEST_P(SaHistoryOfKinds, UndoAndRedoBringBackEachStateByteForByte) {
    SaFolder open = folder();
    if (GetParam().prepare) {
        ASSERT_TRUE(GetParam().prepare(open).ok());
    }
    // Taken after the preparation, so undoing must bring back the prepared folder and not the one
    // SetUp wrote. For the compaction, earlier is then 1, and for the other kinds it is 0.
    const Files before = filesBelow(audio);
    const size_t earlier = history().size();
    ASSERT_TRUE(GetParam().make(open).ok());
    const Files after = filesBelow(audio);
    // Guards the test itself: if the change altered no file, every comparison below would hold
    // without undo doing anything.
    ASSERT_NE(after, before);
    auto entries = history();
    ASSERT_EQ(entries.size(), earlier + 1);
    EXPECT_EQ(entries.back().name, GetParam().entryName);
    EXPECT_GT(entries.back().bytesKept, 0);

    FileOps ops;
    // The second round undoes a change that has already been redone, so it fails if a redo leaves
    // the folder or the entry in a state from which undo no longer works.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Result undone = undoSaChange(open, ops);
        ASSERT_TRUE(undone.ok()) << undone.failure().message.toStdString();
        EXPECT_EQ(filesBelow(audio), before);
        // The files being right is not enough: the open folder is used for the next step, so its
        // places, sizes and sound fields must match a fresh read.
        EXPECT_EQ(shapeOf(open), shapeOf(folder()));
        EXPECT_EQ(refusal(true), QString());
        const Result redone = redoSaChange(open, ops);
        ASSERT_TRUE(redone.ok()) << redone.failure().message.toStdString();
        EXPECT_EQ(filesBelow(audio), after);
        EXPECT_EQ(shapeOf(open), shapeOf(folder()));
        EXPECT_EQ(refusal(), QString());
    }
    entries = history();
    // Undo and redo flip the undone mark of the existing entry and add none of their own, so two
    // rounds leave the count as it was after the change.
    ASSERT_EQ(entries.size(), earlier + 1);
    EXPECT_FALSE(entries.back().undone);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaHistoryOfKinds, testing::ValuesIn(kinds),
                         [](const testing::TestParamInfo<SaChangeKind> &tested) {
                             QString name = QString::fromLatin1(tested.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

// An entry a history written before holds, its identities of BLAKE2b, is compared with the
// folder hashed that way: it is undone and redone.
TEST_F(SaHistory, AnEntryOfAnOlderHistoryIsUndoneAndRedone) {
    SaFolder open = folder();
    const HistorySubject subject = saHistorySubject(open);
    const Files before = filesBelow(audio);
    // The identity has to be taken now, while the files are still in the earlier state. The one
    // for after is taken the same way once the change is written, and both are then put in place
    // of those the change recorded.
    const auto olderBefore = subject.identity(IdentityHash::Blake2b);
    Samples samples(400, 'k');
    ASSERT_TRUE(changeSounds(open, 1, {{1, samples.data(), 16000, {}, {}}}).ok());
    const Files after = filesBelow(audio);
    const auto olderAfter = subject.identity(IdentityHash::Blake2b);
    ASSERT_TRUE(olderBefore.ok() && olderAfter.ok());
    // Makes sure the identities really have the length expected of BLAKE2b. Otherwise the
    // rewritten entry would not stand for an older one and the test would prove nothing.
    ASSERT_EQ(olderBefore->recordsHash.size(), 32);
    const QString historyFolder = historyFolderOf(open.lookupPath);
    auto log = readLog(historyFolder);
    ASSERT_TRUE(log.ok());
    ASSERT_EQ(log->entries.size(), 1U);
    log->entries.back().before = *olderBefore;
    log->entries.back().after = *olderAfter;
    FileOps ops;
    ASSERT_TRUE(writeLog(historyFolder, *log, ops).ok());

    EXPECT_EQ(refusal(), QString());
    const Result undone = undoSaChange(open, ops);
    ASSERT_TRUE(undone.ok()) << undone.failure().message.toStdString();
    EXPECT_EQ(filesBelow(audio), before);
    EXPECT_EQ(refusal(true), QString());
    const Result redone = redoSaChange(open, ops);
    ASSERT_TRUE(redone.ok()) << redone.failure().message.toStdString();
    EXPECT_EQ(filesBelow(audio), after);
}

TEST_F(SaHistory, StepsGoBackThroughSeveralChangesAndANewChangeDropsTheRedoSteps) {
    SaFolder open = folder();
    // states[n] holds the files after n changes, so states[0] is the untouched folder and
    // states[3] the one after all three.
    std::vector<Files> states{filesBelow(audio)};
    Samples longer(900, 'a');
    ASSERT_TRUE(changeSounds(open, 1, {{1, longer.data(), {}, {}, {}}}).ok());
    states.push_back(filesBelow(audio));
    ASSERT_TRUE(changeSounds(open, 1, {{1, {}, 9000, {}, {}}}).ok());
    states.push_back(filesBelow(audio));
    ASSERT_TRUE(moveBankOne(open).ok());
    states.push_back(filesBelow(audio));

    FileOps ops;
    // Starts at 2 because the first undo leads from states[3] to states[2]. The index is signed so
    // that the loop can end by going below 0.
    for (int state = 2; state >= 0; --state) {
        ASSERT_TRUE(undoSaChange(open, ops).ok());
        EXPECT_EQ(filesBelow(audio), states[size_t(state)]);
    }
    EXPECT_EQ(undoSaChange(open, ops).failure().message, u"There is nothing to undo."_s);
    ASSERT_TRUE(redoSaChange(open, ops).ok());
    EXPECT_EQ(filesBelow(audio), states[1]);

    // At this point one change is in force and two are undone. The new change discards those two,
    // which leaves the first entry and its own, 2 in all, with nothing to redo.
    ASSERT_TRUE(changeSounds(open, 3, {{0, {}, 7000, {}, {}}}).ok());
    const auto entries = history();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_FALSE(entries[0].undone);
    EXPECT_EQ(refusal(true), u"There is nothing to redo."_s);
    // Two undos reach the start: the new change goes first, then the oldest one, which the dropped
    // steps in between must not have affected.
    ASSERT_TRUE(undoSaChange(open, ops).ok());
    ASSERT_TRUE(undoSaChange(open, ops).ok());
    EXPECT_EQ(filesBelow(audio), states[0]);
}

TEST_F(SaHistory, UndoBackToGoesBackSeveralChangesInOneAndEachIsRedoneAfter) {
    SaFolder open = folder();
    std::vector<Files> states{filesBelow(audio)};
    Samples same(400, 'd');
    Samples longer(1000, 'e');
    Samples shorter(60, 'f');
    // Chosen to overlap: three of the four replace sound 1 of bank 1, with lengths 400, 1000 and
    // 60, and one touches the other pak. Going back in one step must therefore restore the oldest
    // contents, not those of the change just before.
    const std::vector<std::function<Result()>> changes = {
        [&] {
            return changeSounds(open, 1, {{1, same.data(), 16000, {}, {}}});
        },
        [&] {
            return changeSounds(open, 1, {{1, longer.data(), {}, {}, {}}, {2, {}, {}, 3, {}}});
        },
        [&] {
            return changeSounds(open, 3, {{0, {}, 9000, {}, {}}});
        },
        [&] {
            return changeSounds(open, 1, {{1, shorter.data(), {}, {}, {}}});
        },
    };
    for (const auto &change : changes) {
        ASSERT_TRUE(change().ok());
        states.push_back(filesBelow(audio));
    }
    auto entries = history();
    ASSERT_EQ(entries.size(), 4U);

    FileOps ops;
    // The entry named is itself undone along with those after it. Naming entries[1] takes back
    // three of the four changes and ends in states[1], the folder as it was before that change.
    const Result undone = undoSaBackTo(open, ops, entries[1].id);
    ASSERT_TRUE(undone.ok()) << undone.failure().message.toStdString();
    EXPECT_EQ(filesBelow(audio), states[1]);
    entries = history();
    EXPECT_FALSE(entries[0].undone);
    EXPECT_TRUE(entries[1].undone && entries[2].undone && entries[3].undone);
    EXPECT_EQ(shapeOf(open), shapeOf(folder()));
    // Although undone together, the changes stay separate entries, so three single redos lead
    // through states[2], states[3] and states[4].
    for (size_t state = 2; state < states.size(); ++state) {
        ASSERT_TRUE(redoSaChange(open, ops).ok());
        EXPECT_EQ(filesBelow(audio), states[state]);
        EXPECT_EQ(shapeOf(open), shapeOf(folder()));
    }
    ASSERT_TRUE(undoSaBackTo(open, ops, history()[0].id).ok());
    EXPECT_EQ(filesBelow(audio), states[0]);
    EXPECT_EQ(undoSaBackTo(open, ops, history()[0].id).failure().message,
              u"This change is undone already."_s);
}

TEST_F(SaHistory, UndoBackToIsRefusedAcrossACompactionOfAPakRenamedOver) {
    SaFolder open = folder();
    ASSERT_TRUE(moveBankOne(open).ok());
    FileOps ops;
    ASSERT_TRUE(compactSaPak(open, 1, ops).ok());
    ASSERT_TRUE(changeSounds(open, 3, {{0, {}, 9000, {}, {}}}).ok());
    const Files now = filesBelow(audio);
    const auto entries = history();
    ASSERT_EQ(entries.size(), 3U);
    // The entries are the move, the compaction and the change of bank 3. Going back to the first
    // would cross the compaction in the middle, so the call is refused as a whole: not even the
    // newest change, which could be undone alone, is taken back.
    EXPECT_EQ(undoSaBackTo(open, ops, entries[0].id).failure().message,
              u"A compaction is undone only on its own: undo the changes after it first."_s);
    EXPECT_EQ(filesBelow(audio), now);
    EXPECT_EQ(history().size(), 3U);
}

TEST_F(SaHistory, UndoIsRefusedAfterAnOutsideChangeAndChangesNothing) {
    struct Outside {
        const char *name;
        std::function<void(const SaFolderFixture &)> change;
    };
    const std::vector<Outside> changes = {
        // The headroom of bank 0's sound, in its header.
        {"a header field",
         [](const SaFolderFixture &f) {
             // The length is passed because the second byte is a zero, which would otherwise end
             // the string. Bank 0 is not the bank that was changed, so the refusal shows that undo
             // checks more than what it would write back.
             f.patch(f.pak(u"GENRL"_s), 4 + 10, QByteArray("\x07\x00", 2));
         }},
        {"a pak's length",
         [](const SaFolderFixture &f) {
             // The file is closed, and its bytes flushed, when it goes out of scope at the end of
             // the lambda, before the test reads the folder.
             QFile pak(f.pak(u"FEET"_s));
             ASSERT_TRUE(pak.open(QIODevice::Append));
             pak.write("more");
         }},
    };
    for (const Outside &outside : changes) {
        SCOPED_TRACE(outside.name);
        SaFolder open = folder();
        Samples longer(900, 'c');
        ASSERT_TRUE(changeSounds(open, 1, {{1, longer.data(), {}, {}, {}}}).ok());
        outside.change(fixture);
        const Files changed = filesBelow(audio);
        const QString message = u"The folder was changed outside Sondrel after this change."_s;
        // The question asked in advance and the undo itself must give the same reason, and neither
        // may touch the files.
        EXPECT_EQ(refusal(), message);
        FileOps ops;
        EXPECT_EQ(undoSaChange(open, ops).failure().message, message);
        EXPECT_EQ(filesBelow(audio), changed);
        // The entry can no longer be undone, so it is dropped to let the next case start with an
        // empty history. The folder itself stays as the outside change left it.
        ASSERT_TRUE(clearHistory(saHistorySubject(open)).ok());
    }
}

// A change checks the state its predecessor left in memory against the files rather than reading
// every header again: each entry must still record the folder as read whole before and after it,
// whatever was changed outside between them.
TEST_F(SaHistory, EachEntryRecordsTheFolderAsReadWholeAroundItOutsideChangesIncluded) {
    // A write of another program, a tick of the file system's clock after the change before it.
    const auto patched = [&](const QString &pak, qint64 at, const char *bytes) {
        // Capturing by value copies the string behind the pak reference. The lambda runs long
        // after the temporary argument is gone, so a capture by reference would dangle.
        return [=, this] {
            fixture.patch(fixture.pak(pak), at, QByteArray(bytes, 2));
            QFile written(fixture.pak(pak));
            // Setting the time needs an open file, and ReadWrite is used because WriteOnly alone
            // would truncate the pak.
            ASSERT_TRUE(written.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                written.setFileTime(written.fileTime(QFileDevice::FileModificationTime).addSecs(2),
                                    QFileDevice::FileModificationTime));
        };
    };
    // The steps run in order on one SaFolder that stays open, so each change starts from the
    // memory state of the one before, even where outside has altered the files since. An empty
    // outside means nothing happens in between.
    struct Step {
        const char *name;
        std::function<void()> outside;
        std::function<Result(SaFolder &)> change;
    };
    Samples longer(900, 'a');
    Samples same(60, 'b');
    // FEET holds bank 3 alone; the headroom of its first sound.
    const qint64 headroom = 4 + 10;
    const std::vector<Step> steps = {
        {"a sound of the same length",
         {},
         [](SaFolder &f) {
             return changeSounds(f, 1, {{2, {}, 9000, {}, {}}});
         }},
        {"a header changed outside, then a change of its bank",
         patched(u"FEET"_s, headroom, "\7\0"),
         [&](SaFolder &f) {
             return changeSounds(f, 3, {{1, same.data(), {}, {}, {}}});
         }},
        {"a header changed outside, then a change of another pak",
         patched(u"FEET"_s, headroom, "\11\0"),
         [](SaFolder &f) {
             return changeSounds(f, 1, {{0, {}, {}, -1, {}}});
         }},
        {"a sound of another length", {}, moveBankOne},
        {"a compaction",
         {},
         [](SaFolder &f) {
             FileOps ops;
             return compactSaPak(f, 1, ops).result();
         }},
        {"a pak made longer outside, then a change of several banks",
         [&] {
             QFile pak(fixture.pak(u"FEET"_s));
             ASSERT_TRUE(pak.open(QIODevice::Append));
             pak.write("more");
         },
         [&](SaFolder &f) {
             FileOps ops;
             return writeSaBanksChange(
                        f, {{0, {{0, longer.data(), {}, {}, {}}}}, {3, {{1, {}, {}, {}, 7}}}}, ops)
                 .result();
         }},
    };
    SaFolder open = folder();
    const HistorySubject subject = saHistorySubject(open);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.outside)
            step.outside();
        // Read after the outside write and before the change, so the entry's earlier state has to
        // include that write. An entry built from the remembered state alone would differ here.
        const auto before = subject.identity(IdentityHash::Xxh3);
        ASSERT_TRUE(step.change(open).ok());
        const auto after = subject.identity(IdentityHash::Xxh3);
        ASSERT_TRUE(before.ok() && after.ok());
        const auto entries = history();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().before, *before);
        EXPECT_EQ(entries.back().after, *after);
    }
    // So the newest change is undone, while the one before an outside change is not.
    FileOps ops;
    // Nothing has touched the files since the last step, so its entry still matches the folder.
    EXPECT_TRUE(undoSaChange(open, ops).ok());
}

TEST_F(SaHistory, TheSizeLimitDropsTheOldestChangesAndTheirKeptPaks) {
    SaFolder open = folder();
    ASSERT_TRUE(moveBankOne(open).ok());
    FileOps ops;
    ASSERT_TRUE(compactSaPak(open, 1, ops).ok());
    // A limit below one entry keeps only the newest, so the last change can still be undone.
    QSettings().setValue(QString::fromLatin1(HistoryLimitKey), 1);
    const Files before = filesBelow(audio);
    ASSERT_TRUE(changeSounds(open, 3, {{0, {}, 9000, {}, {}}}).ok());
    QSettings().remove(QString::fromLatin1(HistoryLimitKey));
    const auto entries = history();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].name, u"Change 'Bank 3, sound 1'"_s);
    EXPECT_EQ(*droppedChanges(saHistorySubject(open)), 2);
    const QDir kept(historyFolderOf(open.lookupPath));
    // No file of a dropped compaction may remain, packed or not. With none ending in .raw.zst
    // left, the single .zst counted next must belong to the change that was kept.
    EXPECT_EQ(kept.entryList({u"*.raw"_s, u"*.raw.zst"_s}, QDir::Files), QStringList())
        << "the compaction's old pak went with it";
    EXPECT_EQ(kept.entryList({u"*.zst"_s}, QDir::Files).size(), 1);
    ASSERT_TRUE(undoSaChange(open, ops).ok());
    EXPECT_EQ(filesBelow(audio), before);
}

// A change killed at any file step leaves its entry in the history exactly when it was made.
TEST_F(SaHistory, AKillAtAnyStepOfAChangeLeavesItsEntryOnlyWhenItWasMade) {
    const Files before = filesBelow(audio);
    const auto change = [&](FileOps &ops) {
        // The folder is opened inside the lambda because the killed runs execute it in a process
        // of their own, which must not depend on an open folder of this one.
        SaFolder open = folder();
        Samples longer(1000, 'k');
        return writeSaBankChange(open, 1, {{1, longer.data(), {}, {}, {}}}, ops).ok();
    };
    int steps = 0;
    FileOps counting;
    // The hook is called at each file step, and the comma expression counts it and returns 0,
    // which lets the step go on. The count then sets how many kills the loop has to try.
    counting.faultHook = [&] { return ++steps, 0; };
    ASSERT_TRUE(change(counting));
    const Files after = filesBelow(audio);
    int made = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        SaFolder open = folder();
        FileOps ops;
        // The run before, or the counting run, may have left the change made. It is undone before
        // the history is cleared, since without its entry there would be no way back to the
        // starting files.
        if (filesBelow(audio) == after) {
            ASSERT_TRUE(undoSaChange(open, ops).ok());
        }
        ASSERT_TRUE(clearHistory(saHistorySubject(open)).ok());
        ASSERT_EQ(filesBelow(audio), before);
        // The child must have died by a signal. A normal exit would mean the kill was not reached
        // and the round tested nothing.
        EXPECT_TRUE(WIFSIGNALED(runKilledAtStep(killed, change)));
        // The next open finishes or drops what the kill left.
        (void)folder();
        const Files now = filesBelow(audio);
        ASSERT_TRUE(now == before || now == after);
        const auto entries = history();
        ASSERT_EQ(entries.size(), now == after ? 1U : 0U);
        if (now == after) {
            ++made;
            EXPECT_EQ(refusal(), QString());
        }
    }
    // Both outcomes must occur over the sweep: an early kill leaves no change and a late one
    // leaves it made. If one were missing, half of the checks above would not have run.
    EXPECT_GT(made, 0);
    EXPECT_LT(made, steps);
}

// An undo to be killed at each of its steps. changes has to equal the number of entries make adds,
// because it selects the way of undoing and the number of redos.
struct SweptUndo {
    const char *name;
    std::function<Result(SaFolder &)> make;
    int changes = 1; // the changes make makes, undone together
};

void PrintTo(const SweptUndo &swept, std::ostream *out) {
    *out << swept.name;
}

class SaUndoSweep : public SaHistory, public testing::WithParamInterface<SweptUndo> {
protected:
    // Undoes what make made, from entry first of the history on.
    Result undo(SaFolder &open, FileOps &ops, size_t first) const {
        // first is the history's size before make ran, and so the index of the first entry it
        // added. With one earlier entry, two changes sit at 1 and 2, and going back to entry 1
        // undoes both and leaves entry 0 alone.
        if (GetParam().changes == 1)
            return undoSaChange(open, ops);
        return undoSaBackTo(open, ops, history()[first].id);
    }
    // Redo goes one change at a time, so changes undone together take as many calls. It stops at
    // the first failure and returns it.
    Result redo(SaFolder &open) const {
        FileOps ops;
        for (int change = 0; change < GetParam().changes; ++change) {
            if (Result r = redoSaChange(open, ops); !r)
                return r;
        }
        return {};
    }
};

// Each undo is run once counting its steps, then killed at every one of them: the folder is then
// before or after it, and the history one step from the other state.
TEST_P(SaUndoSweep, AKillAtAnyStepOfAnUndoLeavesTheFolderAndTheHistoryBeforeOrAfter) {
    SaFolder open = folder();
    // Provides the unused space the compaction case needs, and an older entry that undoing must
    // leave in place.
    ASSERT_TRUE(moveBankOne(open).ok());
    const size_t entries = history().size();
    const Files before = filesBelow(audio);
    ASSERT_TRUE(GetParam().make(open).ok());
    const Files after = filesBelow(audio);
    int steps = 0;
    {
        FileOps counting;
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(undo(open, counting, entries).ok());
        ASSERT_EQ(filesBelow(audio), before);
        // The counting run has undone the change, so it is redone here. The sweep relies on
        // starting from the folder with the change made.
        ASSERT_TRUE(redo(open).ok());
        ASSERT_EQ(filesBelow(audio), after);
    }
    ASSERT_GT(steps, 4);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        const int status = runKilledAtStep(killed, [&](FileOps &dying) {
            SaFolder undone = folder();
            return undo(undone, dying, entries).ok();
        });
        EXPECT_TRUE(WIFSIGNALED(status));
        // The killed process may not leave the folder locked. This is checked before the folder is
        // opened again, so that opening cannot hide it.
        EXPECT_TRUE(BankLock::acquire(locateSaFolderFiles(audio), 0).ok());
        // Opening has to come before the files are compared, as it finishes or drops the
        // interrupted undo.
        SaFolder now = folder();
        FileOps ops;
        if (filesBelow(audio) == before) {
            ++sawBefore;
            // The undo took effect despite the kill, so the history must offer a redo. It also
            // puts the folder back for the next kill.
            ASSERT_TRUE(redo(now).ok());
        } else {
            ASSERT_EQ(filesBelow(audio), after);
            ++sawAfter;
            EXPECT_EQ(refusal(), QString());
        }
        EXPECT_EQ(filesBelow(audio), after);
        // Undone entries stay in the history until a new change, so after either outcome the count
        // is the same: with two changes, 1 earlier entry and 2 make 3.
        EXPECT_EQ(history().size(), entries + size_t(GetParam().changes));
        EXPECT_EQ(refusal(true), u"There is nothing to redo."_s);
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

const SweptUndo sweptUndos[] = {
    {"same length",
     [](SaFolder &f) {
         Samples same(60, 'w');
         // Bank 3's second sound is 60 long, so it is overwritten in place, while its sample rate
         // and loop start change too.
         return changeSounds(f, 3, {{1, same.data(), 16000, 3, {}}});
     }},
    {"another length",
     [](SaFolder &f) {
         Samples longer(1000, 'x');
         return changeSounds(f, 1, {{1, longer.data(), {}, {}, {}}});
     }},
    {"compact",
     [](SaFolder &f) {
         FileOps ops;
         return compactSaPak(f, 1, ops).result();
     }},
    {"two changes of one bank",
     [](SaFolder &f) {
         Samples longer(1000, 'y');
         Samples same(1000, 'z');
         Result r = changeSounds(f, 1, {{1, longer.data(), {}, {}, {}}});
         // The second change replaces the sound the first one made longer, at the same length of
         // 1000. Undoing both must give back the original 400, not the contents in between. If the
         // first change fails, its failure is returned and the second is not tried.
         return r ? changeSounds(f, 1, {{1, same.data(), 9000, 4, {}}}) : r;
     },
     2},
};

INSTANTIATE_TEST_SUITE_P(SaUndos, SaUndoSweep, testing::ValuesIn(sweptUndos),
                         [](const testing::TestParamInfo<SweptUndo> &tested) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "two changes of one bank" becomes
                             // "two_changes_of_one_bank".
                             QString name = QString::fromLatin1(tested.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

} // namespace

} // namespace sondrel
