// The engine applying many changes in one pass, against one change at a time, both ways of
// writing, and a plain model of what the bank must become; banks behind links, changed by another
// program meanwhile, or changed by two programs at once.
#include "store/bank_change.h"

#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "common/messages.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/cli_runner.h"
#include "support/wav_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

// Six sounds that end at byte 1,000 and start at 0, 100, 300, 300, 600 and 750. The empty third
// sound shares its start with the fourth.
const std::vector<int32_t> Lengths{100, 200, 0, 300, 150, 250};

// One sound's change as a test states it.
struct Edit {
    int index;
    // 0 is a length like others and empties the sound; only a negative value leaves the data as it
    // is.
    int newLength = -1; // -1 keeps the data
    std::vector<FieldValue> fields = {};
};

// Owns the buffers the changes read from.
struct Changes {
    // Each change points at a QBuffer without owning it, so this struct has to outlive the call
    // that reads the list. The buffers are held by pointer because a growing vector moves its
    // elements, and the addresses given out must stay good.
    std::vector<SoundChange> list;
    std::vector<std::unique_ptr<QBuffer>> buffers;

    explicit Changes(const std::vector<Edit> &edits) {
        for (const Edit &e : edits) {
            // No data at all (nullopt) leaves the sound's bytes alone, whereas data of length 0
            // clears them.
            SoundChange change{e.index, e.fields, std::nullopt, {}};
            if (e.newLength >= 0) {
                auto &buffer = buffers.emplace_back(std::make_unique<QBuffer>());
                // QBuffer ignores setData once it is open, so the bytes go in first.
                buffer->setData(dataFor(e.index, e.newLength));
                buffer->open(QIODevice::ReadOnly);
                change.data = SampleData{buffer.get(), 0, e.newLength};
            }
            list.push_back(change);
        }
    }
    // One letter per sound, A for index 0 and D for index 3, so bytes that end up in the wrong
    // place show whose they are.
    static QByteArray dataFor(int index, int length) {
        return QByteArray(length, char('A' + index));
    }
};

class BankChangeTest : public testing::Test {
protected:
    QString writeBank(BankFolder &where) {
        return where.writeBank(u"sfx.sdt"_s, backToBack(Lengths));
    }
    SoundBank open(const QString &sdtPath) {
        return openBankOrFail(sdtPath, QFileInfo(sdtPath).path());
    }
    static std::pair<QByteArray, QByteArray> files(const SoundBank &bank) {
        return {readFileBytes(bank.sdtPath), readFileBytes(bank.rawPath)};
    }

    // The data file sound by sound and the lengths, as the bank must end up.
    static std::pair<QByteArray, std::vector<int32_t>> model(const QByteArray &raw,
                                                             const std::vector<Edit> &edits) {
        // Maps each edited sound to its new length. An edit of fields alone leaves -1 here and so
        // counts as no new data.
        std::map<int, int> newLength;
        for (const Edit &e : edits)
            newLength[e.index] = e.newLength;
        QByteArray expected;
        std::vector<int32_t> lengths;
        int32_t offset = 0;
        for (int i = 0; i < int(Lengths.size()); ++i) {
            const auto edit = newLength.find(i);
            const bool newData = edit != newLength.end() && edit->second >= 0;
            expected += newData ? Changes::dataFor(i, edit->second) : raw.mid(offset, Lengths[i]);
            lengths.push_back(newData ? edit->second : Lengths[i]);
            // Moves by the old length even where the data is new, because raw is the file before
            // the change. With index 3 cut from 300 to 30 bytes, index 4 is still read at 600 and
            // lands at 330.
            offset += Lengths[i];
        }
        return {expected, lengths};
    }

    BankFolder folder;
};

TEST_F(BankChangeTest, ManyChangesInOnePassEqualOneAtATimeAndTheModel) {
    const FieldValue loopStart{RecordField::LoopStart, 40};
    const FieldValue loopEnd{RecordField::LoopEnd, 90};
    const struct {
        const char *name;
        std::vector<Edit> edits;
    } cases[] = {
        {"first longer", {{0, 180}}},
        {"middle shorter", {{3, 30}}},
        {"last emptied", {{5, 0}}},
        {"empty sound filled", {{2, 77}}},
        {"same length in the middle", {{3, 300}}},
        {"reverse order, mixed", {{5, 400}, {0, 0}, {3, 10}}},
        {"every sound", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {"fields only", {{1, -1, {loopStart, loopEnd}}, {4, -1, {loopStart}}}},
        {"fields and data of one sound, then another's data", {{1, 50, {loopEnd}}, {0, 100}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<QByteArray, QByteArray>> results;
        std::vector<std::vector<SdtRecord>> records;
        QByteArray rawBefore;
        for (const WriteMethod method :
             {WriteMethod::Cheapest, WriteMethod::FullRewrite, WriteMethod::InPlace}) {
            BankFolder where;
            SoundBank bank = open(writeBank(where));
            rawBefore = readFileBytes(bank.rawPath);
            Changes changes(c.edits);
            FileOps ops;
            const auto outcome = writeBankChange(bank, changes.list, ops, method);
            ASSERT_TRUE(outcome.ok());
            EXPECT_FALSE(outcome->reread);
            results.push_back(files(bank));
            records.push_back(bank.records);
            // What is in memory is what is on disk.
            EXPECT_EQ(open(bank.sdtPath).records, bank.records);
        }
        {
            BankFolder where;
            SoundBank bank = open(writeBank(where));
            // The same bank object is used throughout, so each edit has to work from the offsets
            // the one before left in its records.
            for (const Edit &e : c.edits) {
                Changes one({e});
                FileOps ops;
                ASSERT_TRUE(writeBankChange(bank, one.list, ops).ok());
            }
            results.push_back(files(bank));
        }
        // The order is cheapest, full rewrite, in place, then one at a time; the others are
        // compared with the first, which alone is then held against the model.
        for (std::size_t i = 1; i < results.size(); ++i) {
            EXPECT_EQ(results[i], results[0]) << "way " << i;
        }
        const auto [raw, lengths] = model(rawBefore, c.edits);
        EXPECT_EQ(results[0].second, raw);
        // Starts must be the running sum of the new lengths, with no gaps. When the first sound
        // grows from 100 to 180, the second has to move from 100 to 180 too.
        int32_t offset = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            EXPECT_EQ(readField(records[0][i], GameKind::Gta3, RecordField::Offset), offset) << i;
            EXPECT_EQ(readField(records[0][i], GameKind::Gta3, RecordField::Length), lengths[i])
                << i;
            offset += lengths[i];
        }
    }
}

TEST_F(BankChangeTest, WritesOnlyWhatChangesWhenThatIsCheaper) {
    // Growing the first sound moves the 900 bytes behind it, so a full rewrite is expected. The
    // last sound has nothing behind it, an equal length moves nothing and a field touches only the
    // index, so those are written in place.
    const struct {
        std::vector<Edit> edits;
        WriteMethod method;
    } cases[] = {
        {{{0, 180}}, WriteMethod::FullRewrite},
        {{{5, 400}}, WriteMethod::InPlace},
        {{{3, 300}}, WriteMethod::InPlace},
        {{{1, -1, {{RecordField::LoopStart, 3}}}}, WriteMethod::InPlace},
    };
    for (const auto &c : cases) {
        SoundBank bank = open(writeBank(folder));
        Changes changes(c.edits);
        FileOps ops;
        const auto outcome = writeBankChange(bank, changes.list, ops);
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(outcome->method, c.method);
    }
}

TEST_F(BankChangeTest, FieldsAloneLeaveTheDataFileAlone) {
    SoundBank bank = open(writeBank(folder));
    // No record covers these extra bytes, so a data file rebuilt from its sounds would lose them.
    const QByteArray raw = readFileBytes(bank.rawPath) + "bytes after the last sound";
    folder.write(u"sfx.raw"_s, raw);
    Changes changes({{2, -1, {{RecordField::LoopStart, 5}}}, {0, -1, {{RecordField::LoopEnd, 9}}}});
    FileOps ops;
    const auto outcome = writeBankChange(bank, changes.list, ops);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(readFileBytes(bank.rawPath), raw);
    EXPECT_EQ(readField(bank.records[2], GameKind::Gta3, RecordField::LoopStart), 5);
    EXPECT_EQ(readField(bank.records[0], GameKind::Gta3, RecordField::LoopEnd), 9);
    EXPECT_EQ(open(bank.sdtPath).records, bank.records);
}

TEST_F(BankChangeTest, RefusesWhatCannotBeDoneBeforeWritingAnything) {
    // The first four ask for something the engine does not take. In the last three, written as
    // offset and length, the layout is the trouble: sounds overlap or do not follow one another in
    // record order, as where the second of three lies at 100 while the third ends at 20.
    const struct {
        const char *name;
        std::vector<TestRecord> records;
        std::vector<Edit> edits;
    } cases[] = {
        {"no such sound", backToBack({10, 10}), {{2, 5}}},
        {"a sound twice", backToBack({10, 10}), {{0, 5}, {0, 6}}},
        {"offset is the engine's", backToBack({10, 10}), {{0, -1, {{RecordField::Offset, 3}}}}},
        {"a field GTA3 lacks", backToBack({10, 10}), {{0, -1, {{RecordField::VariationRange, 3}}}}},
        {"later record before the sound", {{100, 50}, {0, 10}}, {{0, 5}}},
        {"two records share bytes", {{0, 10}, {0, 10}, {10, 10}}, {{0, 5}}},
        {"a sound past the last one's end", {{0, 10}, {100, 10}, {10, 10}}, {{0, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BankFolder where;
        SoundBank bank = open(where.writeBank(u"sfx.sdt"_s, c.records));
        const auto before = files(bank);
        const auto recordsBefore = bank.records;
        Changes changes(c.edits);
        FileOps ops;
        const auto outcome = writeBankChange(bank, changes.list, ops);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.failure().message, u"File error"_s);
        // A refusal must leave the records in memory as they were, not only the files, or the next
        // change would start from wrong offsets.
        EXPECT_EQ(files(bank), before);
        EXPECT_EQ(bank.records, recordsBefore);
    }
}

TEST_F(BankChangeTest, ADataFileCutShortIsRefusedByNameWhateverTheChange) {
    // The missing bytes, 900 to 999, belong to the last sound. The imports into the first sound,
    // at its old length, have no need to touch them, and the clear would throw them away; all
    // three are refused even so.
    const struct {
        const char *name;
        std::vector<Edit> edits;
        WriteMethod method;
    } cases[] = {
        {"import in place", {{0, 100}}, WriteMethod::InPlace},
        {"import rewriting", {{0, 100}}, WriteMethod::FullRewrite},
        {"clear of the last sound", {{5, 0}}, WriteMethod::Cheapest},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BankFolder where;
        SoundBank bank = open(writeBank(where));
        // Cut after the bank was opened, so the check has to look at the file as it is when the
        // change is made.
        ASSERT_TRUE(QFile::resize(bank.rawPath, 900)); // the sounds end at byte 1,000
        const auto before = files(bank);
        const auto recordsBefore = bank.records;
        Changes changes(c.edits);
        FileOps ops;
        const auto outcome = writeBankChange(bank, changes.list, ops, c.method);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.failure().message,
                  u"Cannot read '"_s + QDir::toNativeSeparators(bank.rawPath) +
                      u"': it is 900 bytes long, shorter than its index file says (its sounds "
                      u"end at byte 1,000)."_s);
        EXPECT_EQ(files(bank), before);
        EXPECT_EQ(bank.records, recordsBefore);
    }
}

TEST_F(BankChangeTest, ASoundNamedTwiceByEqualChangesIsChangedOnce) {
    SoundBank bank = open(writeBank(folder));
    const QByteArray raw = readFileBytes(bank.rawPath);
    const SoundChange clear1{1, {}, SampleData{}, {}};
    const SoundChange clear3{3, {}, SampleData{}, {}};
    FileOps ops;
    // The list names index 1 twice with the same change, which counts as one; two different
    // changes of one sound are refused, as the case "a sound twice" shows.
    const auto outcome = writeBankChange(bank, {clear1, clear1, clear3}, ops);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->changed, (std::vector<int>{1, 3}));
    const auto [expected, lengths] = model(raw, {{1, 0}, {3, 0}});
    EXPECT_EQ(readFileBytes(bank.rawPath), expected);
    for (int i = 0; i < int(lengths.size()); ++i)
        EXPECT_EQ(readField(bank.records[i], GameKind::Gta3, RecordField::Length), lengths[i]);
}

// A new file renamed over one name would leave the file's other names with the old sounds.
TEST_F(BankChangeTest, ADataFileWithOtherNamesIsChangedInPlaceUnderAllOfThem) {
    SoundBank bank = open(writeBank(folder));
    const QString otherName = folder.path(u"copy-of-sfx.raw"_s);
    ASSERT_EQ(
        link(QFile::encodeName(bank.rawPath).constData(), QFile::encodeName(otherName).constData()),
        0);
    Changes changes({{0, 2000}});
    FileOps ops;
    const auto outcome = writeBankChange(bank, changes.list, ops, WriteMethod::FullRewrite);
    ASSERT_TRUE(outcome.ok());
    // The full rewrite that was asked for is not done, and the outcome reports the method really
    // used.
    EXPECT_EQ(outcome->method, WriteMethod::InPlace);
    EXPECT_EQ(readFileBytes(bank.rawPath).left(2000), Changes::dataFor(0, 2000));
    EXPECT_EQ(readFileBytes(otherName), readFileBytes(bank.rawPath));
}

TEST_F(BankChangeTest, AChangeByAnotherProgramIsReadFirstAndKept) {
    const QString sdtPath = writeBank(folder);
    // Both copies read the bank before either changes it. After the first change index 4 starts at
    // 510 and no longer at 600, so the records in window are out of date when it writes.
    SoundBank window = open(sdtPath);
    SoundBank script = open(sdtPath);
    FileOps ops;
    Changes first({{0, 10}});
    ASSERT_TRUE(writeBankChange(script, first.list, ops).ok());

    Changes second({{4, 20}});
    const auto outcome = writeBankChange(window, second.list, ops);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->reread);
    EXPECT_EQ(open(sdtPath).records, window.records);
    EXPECT_EQ(readField(window.records[0], GameKind::Gta3, RecordField::Length), 10);
    EXPECT_EQ(readField(window.records[4], GameKind::Gta3, RecordField::Length), 20);
    const QByteArray raw = readFileBytes(window.rawPath);
    EXPECT_EQ(raw.left(10), Changes::dataFor(0, 10));
    EXPECT_EQ(raw.mid(readField(window.records[4], GameKind::Gta3, RecordField::Offset), 20),
              Changes::dataFor(4, 20));
}

// Records another program left undecodable are refused as the reader refuses them, whether the
// change writes data or fields alone; nothing changes.
TEST_F(BankChangeTest, ARecordAnotherProgramLeftUndecodableRefusesTheChange) {
    // Index 1 is edited in both rounds while the damage is in record 3, so records the change does
    // not name are checked too.
    for (const Edit &edit : {Edit{1, 40}, Edit{1, -1, {{RecordField::SampleRate, 11025}}}}) {
        SCOPED_TRACE(edit.newLength);
        const QString sdtPath = writeBank(folder);
        SoundBank bank = open(sdtPath);
        const std::vector<SdtRecord> read = bank.records;
        QByteArray sdt = readFileBytes(sdtPath);
        // Records are 20 bytes long, so this overwrites bytes 68 to 71, inside record 3.
        sdt.replace(3 * 20 + 8, 4, "\xfe\xff\xff\xff");
        folder.write(u"sfx.sdt"_s, sdt);
        // Taken after the damage: the refusal must keep the other program's bytes, and must not
        // load them into the bank in memory either.
        const auto theirs = files(bank);
        Changes changes({edit});
        FileOps ops;
        const auto refused = writeBankChange(bank, changes.list, ops);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.failure().message, fileErrorMessage());
        EXPECT_EQ(files(bank), theirs);
        EXPECT_EQ(bank.records, read);
    }
}

TEST_F(BankChangeTest, ABankBehindLinksChangesItsTargetsAndKeepsTheLinks) {
    BankFolder links;
    const QString target = writeBank(folder);
    QFile::link(target, links.path(u"sfx.sdt"_s));
    QFile::link(folder.path(u"sfx.raw"_s), links.path(u"sfx.raw"_s));
    // A full rewrite renames a new file into place; done at the link's own path, it would put a
    // plain file where the link was.
    for (const WriteMethod method : {WriteMethod::FullRewrite, WriteMethod::InPlace}) {
        SoundBank bank = open(links.path(u"sfx.sdt"_s));
        Changes changes({{1, 33}});
        FileOps ops;
        ASSERT_TRUE(writeBankChange(bank, changes.list, ops, method).ok());
        for (const QString &name : {u"sfx.sdt"_s, u"sfx.raw"_s})
            EXPECT_TRUE(QFileInfo(links.path(name)).isSymLink()) << name.toStdString();
        EXPECT_EQ(readFileBytes(folder.path(u"sfx.raw"_s)).mid(100, 33), Changes::dataFor(1, 33));
        EXPECT_EQ(open(target).records, bank.records);
        // Hidden files are counted, so a temporary file or journal left in either folder fails the
        // test.
        EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        EXPECT_EQ(QDir(links.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

TEST_F(BankChangeTest, AFullRewriteKeepsOwnerGroupAndMode) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give files to another user";
    SoundBank bank = open(writeBank(folder));
    const QByteArray raw = QFile::encodeName(bank.rawPath);
    // A new file made by root belongs to root unless its owner is set, so another owner shows
    // whether the rewrite carried it over.
    ASSERT_EQ(chown(raw.constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(raw.constData(), 0640), 0);
    Changes changes({{0, 500}});
    FileOps ops;
    ASSERT_TRUE(writeBankChange(bank, changes.list, ops, WriteMethod::FullRewrite).ok());
    struct stat info {};
    ASSERT_EQ(stat(raw.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // The mask drops the file type bits, which stat reports in the same number.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(BankChangeTest, TwoProgramsChangingOneBankAtOnceKeepBothChanges) {
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack(std::vector<int32_t>(64, 4000)));
    const QString wavA = folder.write(u"a.wav"_s, expectedWav(11025, 1, 16, QByteArray(6000, 'a')));
    const QString wavB = folder.write(u"b.wav"_s, expectedWav(11025, 1, 16, QByteArray(2000, 'b')));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // These run 1, 3, 5, 7, 9 and 60, 57, 54, 51, 48, so the two programs change different
        // sounds in every round. The bank carries over from one round to the next.
        const int first = 1 + round * 2;
        const int second = 60 - round * 3;
        QProcess a;
        QProcess b;
        startSondrelCli(a, {u"import"_s, sdt, QString::number(first), wavA, u"--yes"_s});
        startSondrelCli(b, {u"import"_s, sdt, QString::number(second), wavB, u"--yes"_s});
        ASSERT_TRUE(a.waitForFinished(60000));
        ASSERT_TRUE(b.waitForFinished(60000));
        EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
        EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

        const SoundBank bank = openBankOrFail(sdt, folder.folder());
        const QByteArray raw = readFileBytes(bank.rawPath);
        const auto field = [&](int i, RecordField f) {
            return readField(bank.records[i], GameKind::Gta2, f);
        };
        // The command counts sounds from 1 and records count from 0. One import grows its sound by
        // 2,000 bytes and the other shrinks one by as much, so the sounds between them move and
        // stale offsets would show.
        EXPECT_EQ(raw.mid(field(first - 1, RecordField::Offset), 6000), QByteArray(6000, 'a'));
        EXPECT_EQ(raw.mid(field(second - 1, RecordField::Offset), 2000), QByteArray(2000, 'b'));
        int64_t end = 0;
        for (int i = 0; i < bank.count(); ++i) {
            EXPECT_EQ(field(i, RecordField::Offset), end);
            end += field(i, RecordField::Length);
        }
        EXPECT_EQ(raw.size(), end);
    }
}

} // namespace

} // namespace sondrel

namespace sondrel {
namespace {

// Two programs racing over one sound: each that succeeds has its change in the bank, worked out
// from the sound as the other left it, and no record is left beyond its sound.
TEST_F(BankChangeTest, RacingProgramsBuildOnEachOthersChanges) {
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack(std::vector<int32_t>(8, 4000)));
    const QByteArray sdtBefore = readFileBytes(sdt);
    const QByteArray rawBefore = readFileBytes(folder.path(u"ste.raw"_s));
    const QString shortWav =
        folder.write(u"short.wav"_s, expectedWav(22050, 1, 16, QByteArray(2468, 's')));
    struct Race {
        const char *name;
        QStringList first;
        QStringList second;
        // Gets whether each program succeeded, since a refusal is allowed and only a change
        // reported as done has to be in the bank.
        std::function<void(const SdtRecord &, bool firstDone, bool secondDone)> check;
    };
    const auto field = [](const SdtRecord &record, RecordField f) {
        return readField(record, GameKind::Gta2, f);
    };
    const Race races[] = {
        {"two scalings of one rate",
         {u"pitch"_s, sdt, u"5"_s, u"--scale"_s, u"200"_s, u"--yes"_s},
         {u"pitch"_s, sdt, u"5"_s, u"--scale"_s, u"50"_s, u"--yes"_s},
         [&](const SdtRecord &record, bool doubled, bool halved) {
             // Doubling gives 44,100, halving 11,025 and both 22,050, in either order. If one had
             // worked from a rate read too early, both would report success and the result would
             // be 44,100 or 11,025.
             EXPECT_EQ(field(record, RecordField::SampleRate),
                       22050 * (doubled ? 2 : 1) / (halved ? 2 : 1));
         }},
        {"an import against a loop end",
         {u"import"_s, sdt, u"5"_s, shortWav, u"--yes"_s},
         {u"loop"_s, sdt, u"5"_s, u"--start"_s, u"0"_s, u"--end"_s, u"3000"_s, u"--yes"_s},
         [&](const SdtRecord &record, bool imported, bool looped) {
             const int32_t length = field(record, RecordField::Length);
             const int32_t loopEnd = field(record, RecordField::LoopEnd);
             // The two orders call for different care: an import after the loop finds an end of
             // 3,000 past its 2,468 bytes, and a loop set after the import asks for one. Whichever
             // came first, the end must be -1 or lie within the sound.
             EXPECT_TRUE(loopEnd == -1 || loopEnd <= length) << loopEnd << " past " << length;
             // The import decides the length in either order, as a loop does not change it; the
             // end of 3,000 is certain only when the import failed.
             if (imported) {
                 EXPECT_EQ(length, 2468);
             } else if (looped) {
                 EXPECT_EQ(loopEnd, 3000);
             }
         }},
    };
    for (const Race &race : races) {
        // Which program comes first is left to chance, so several rounds give both orders a chance
        // to happen.
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(testing::Message() << race.name << ", round " << round);
            // Both files go back together, since the checks reckon from the starting rate and
            // lengths and an index only fits its own data.
            folder.write(u"ste.sdt"_s, sdtBefore);
            folder.write(u"ste.raw"_s, rawBefore);
            QProcess a;
            QProcess b;
            startSondrelCli(a, race.first);
            startSondrelCli(b, race.second);
            ASSERT_TRUE(a.waitForFinished(60000));
            ASSERT_TRUE(b.waitForFinished(60000));
            const SoundBank bank = openBankOrFail(sdt, folder.folder());
            race.check(bank.records[4], a.exitCode() == 0, b.exitCode() == 0);
        }
    }
}

} // namespace
} // namespace sondrel
