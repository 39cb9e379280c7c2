// Changes of San Andreas banks: what each kind writes, what it refuses, and that a failure or a
// kill at any file step leaves the folder as it was before or after once it is opened again.
#include "store/sa_change.h"

#include "store/detail/bank_lock.h"
#include "store/detail/sa_place.h"
#include "store/sa_open.h"
#include "support/bank_fixture.h"
#include "support/killed_run.h"
#include "support/sa_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A folder that can't be read is recorded as a failure of the running test and answered with an
// empty SaFolder, because a function that returns a value can't use an ASSERT macro.
SaFolder openOrFail(const QString &audio) {
    ResultOf<SaFolder> read = openSaFolder(audio);
    if (!read)
        ADD_FAILURE() << read.failure().message.toStdString();
    return read ? std::move(*read) : SaFolder();
}

// Reads the file on disk each time, at the position and size that this folder object believes in.
// An object that fell out of step with its files therefore gives wrong bytes. A pak that can't be
// opened or sought gives empty bytes, the same as a sound without samples.
QByteArray soundBytes(const SaFolder &folder, int bank, int index) {
    QFile pak(folder.paks[folder.banks[bank].place.pak].path);
    if (!pak.open(QIODevice::ReadOnly) || !pak.seek(folder.banks[bank].soundStart(index)))
        return {};
    return pak.read(folder.banks[bank].sounds[index].size);
}

// Every sound's bytes and header fields, bank by bank: the folder as the game plays it.
using Played = std::vector<std::vector<std::tuple<QByteArray, int32_t, uint16_t, int16_t>>>;

// Joins what the object in memory says with what the paks hold, so comparing it for a folder just
// changed and for one opened afresh proves that the change updated both. It passes bank.number as
// the index, so a bank's number must be its position in folder.banks.
Played playedOf(const SaFolder &folder) {
    Played played;
    for (const SaBank &bank : folder.banks) {
        auto &sounds = played.emplace_back();
        for (int i = 0; i < int(bank.sounds.size()); ++i) {
            const SaSound &sound = bank.sounds[i];
            sounds.emplace_back(soundBytes(folder, bank.number, i), sound.loopStart,
                                sound.sampleRate, sound.headroom);
        }
    }
    return played;
}

// Two paks, three banks: bank 1 of 3 sounds in GENRL between two others.
class SaChange : public testing::Test {
protected:
    // The first number of each bank is its pak, so banks 0 to 2 lie in GENRL and bank 3 in FEET. A
    // sound is its length, loop start, rate and headroom; where only the length is given the tests
    // below expect -1, 22050 and 0. Bank 1 thus holds 200 + 400 + 100 = 700 bytes of samples, the
    // figure many sums below start from.
    void SetUp() override {
        audio =
            fixture.write({u"FEET"_s, u"GENRL"_s},
                          {{1, {{300, -1, 22050, 0}}},
                           {1, {{200, 10, 22050, -100}, {400, -1, 11025, 0}, {100, 0, 8000, 5}}},
                           {1, {{500}}},
                           {0, {{50}, {60}}}});
        // Taken before any change, keyed by path relative to the folder; a later map equal to it
        // means no byte changed and no file was added or lost.
        before = filesBelow(audio);
    }

    // Samples for a sound, each byte its own.
    QBuffer *samples(int length, char seed = 'a') {
        // The bytes may start uninitialized because the loop sets each one. The pattern repeats
        // after 23 bytes: with seed 'a' it runs from a to w and starts again at byte 23. Different
        // seeds keep the sounds of one test apart.
        QByteArray bytes(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            bytes[i] = char(seed + i % 23);
        // The fixture's owner is the parent and deletes the buffer with the fixture. SampleData
        // carries only the pointer, so the buffer has to outlive the call that writes from it.
        auto *buffer = new QBuffer(&owner);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    SampleData dataOf(QBuffer *buffer) { return SampleData{buffer, 0, buffer->size()}; }

    // Puts the folder back to the bytes in before, so that one test can run a change many times.
    // Files that before doesn't know go first, which clears a journal or staged file left by a
    // broken run.
    void restoreBefore() {
        // Hidden and system entries are listed too, since a leftover with a dotted name would
        // otherwise stay and spoil the next comparison.
        QDirIterator it(audio, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!before.count(QDir(audio).relativeFilePath(path)))
                QFile::remove(path);
        }
        for (const auto &[name, bytes] : before) {
            QFile file(QDir(audio).filePath(name));
            // Truncating and writing keeps the same file rather than putting a new one in its
            // place, so a hard link to the pak still shares its bytes after the restore.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
    }

    SaFolderFixture fixture;
    QString audio;
    std::map<QString, QByteArray> before;
    QObject owner;
};

TEST_F(SaChange, ASameLengthReplacementWritesOnlyTheSoundAndItsEntry) {
    SaFolder folder = openOrFail(audio);
    const Played played = playedOf(folder);
    QBuffer *data = samples(400);
    FileOps ops;
    const auto outcome = writeSaBankChange(folder, 1, {{1, dataOf(data), 22050, {}, {}}}, ops);
    ASSERT_TRUE(outcome.ok()) << outcome.failure().message.toStdString();
    // The replacement has the 400 bytes of the sound it replaces, so no other sound has to shift
    // and the bank can stay where it is.
    EXPECT_FALSE(outcome->moved);
    EXPECT_EQ(outcome->changed, std::vector<int>{1});

    const auto now = filesBelow(audio);
    EXPECT_EQ(now.at(u"CONFIG/BankLkup.dat"_s), before.at(u"CONFIG/BankLkup.dat"_s));
    const QByteArray &oldPak = before.at(u"SFX/GENRL"_s);
    const QByteArray &newPak = now.at(u"SFX/GENRL"_s);
    ASSERT_EQ(newPak.size(), oldPak.size());
    // The rate of sound 2's entry (at its header's byte 4 + 12 + 8) and its samples, nothing else.
    const qint64 header = folder.banks[1].place.offset;
    // Sound 1 follows the 4804-byte header and the 200 bytes of sound 0, so its samples start 5004
    // bytes past the bank's offset.
    const qint64 start = folder.banks[1].soundStart(1);
    for (qint64 i = 0; i < oldPak.size(); ++i) {
        const bool rate = i >= header + 24 && i < header + 26;
        const bool sound = i >= start && i < start + 400;
        if (!rate && !sound) {
            // An ASSERT ends the test at the first wrong byte, where an EXPECT could report
            // thousands of them.
            ASSERT_EQ(newPak[i], oldPak[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(newPak.mid(start, 400), data->data());

    const SaFolder reread = openOrFail(audio);
    Played expected = played;
    // Only the samples and the rate were given. The empty optional fields keep the sound's old
    // loop start of -1 and headroom of 0.
    expected[1][1] = {data->data(), -1, 22050, 0};
    EXPECT_EQ(playedOf(reread), expected);
    // The folder passed in has to describe the new state as well, since a caller goes on using it
    // without opening it again.
    EXPECT_EQ(playedOf(folder), expected);
    EXPECT_EQ(now.size(), before.size()); // no journal, nothing staged left
}

TEST_F(SaChange, FieldsAloneChangeOnlyTheirEntries) {
    SaFolder folder = openOrFail(audio);
    FileOps ops;
    ASSERT_TRUE(
        writeSaBankChange(folder, 1, {{0, {}, 44100, {}, {}}, {2, {}, {}, 20, -300}}, ops).ok());
    const auto now = filesBelow(audio);
    const SaFolder reread = openOrFail(audio);
    EXPECT_EQ(reread.banks[1].sounds[0].sampleRate, 44100);
    EXPECT_EQ(reread.banks[1].sounds[2].loopStart, 20);
    EXPECT_EQ(reread.banks[1].sounds[2].headroom, -300);
    int differing = 0;
    for (qint64 i = 0; i < now.at(u"SFX/GENRL"_s).size(); ++i)
        differing += now.at(u"SFX/GENRL"_s)[i] != before.at(u"SFX/GENRL"_s)[i];
    // The sum is the width of the three fields: rate 2, loop start 4, headroom 2. It is an upper
    // bound because a new value can share bytes with the old one: a loop start going from 0 to 20
    // alters one byte of its four.
    EXPECT_LE(differing, 2 + 4 + 2);
    EXPECT_EQ(now.at(u"SFX/FEET"_s), before.at(u"SFX/FEET"_s));
}

// Combines a longer sound with a cleared one in the same bank. The rebuilt bank holds 200 + 1000 +
// 0 = 1200 bytes after its 4804-byte header, and sound 0, which isn't named in the change, has to
// be carried over from the old place.
TEST_F(SaChange, AnotherLengthAppendsTheRebuiltBankAndMovesItsRecord) {
    SaFolder folder = openOrFail(audio);
    const Played played = playedOf(folder);
    const qint64 oldPakSize = folder.paks[1].size;
    QBuffer *longer = samples(1000, 'k');
    FileOps ops;
    const auto outcome =
        writeSaBankChange(folder, 1, {{1, dataOf(longer), {}, {}, {}}, saClearChange(2)}, ops);
    ASSERT_TRUE(outcome.ok()) << outcome.failure().message.toStdString();
    EXPECT_TRUE(outcome->moved);

    const auto now = filesBelow(audio);
    // The old bytes stay where they were, unused; the bank follows them.
    EXPECT_EQ(now.at(u"SFX/GENRL"_s).left(oldPakSize), before.at(u"SFX/GENRL"_s));
    EXPECT_EQ(now.at(u"SFX/GENRL"_s).size(), oldPakSize + 4804 + 200 + 1000);
    EXPECT_EQ(now.at(u"SFX/FEET"_s), before.at(u"SFX/FEET"_s));
    const SaFolder reread = openOrFail(audio);
    EXPECT_EQ(reread.banks[1].place.offset, oldPakSize);
    EXPECT_EQ(reread.banks[1].place.dataSize, 1200u);
    Played expected = played;
    expected[1][1] = {longer->data(), -1, 11025, 0};
    expected[1][2] = {QByteArray(), -1, 8000, 5}; // cleared: no samples and no loop
    EXPECT_EQ(playedOf(reread), expected);
    EXPECT_EQ(playedOf(folder), expected);
    // What the move leaves unused is the old bank whole: its header and the 700 bytes it held, not
    // the difference between the two lengths.
    EXPECT_EQ(unusedSaPakBytes(reread, 1), 4804 + 700);
    // Only the bank's record of BankLkup.dat changed.
    EXPECT_EQ(now.at(u"CONFIG/BankLkup.dat"_s).left(12),
              before.at(u"CONFIG/BankLkup.dat"_s).left(12));
    // A record takes 12 bytes, so that of bank 1 is bytes 12 to 23; the checks compare what lies
    // before and after it.
    EXPECT_EQ(now.at(u"CONFIG/BankLkup.dat"_s).mid(24),
              before.at(u"CONFIG/BankLkup.dat"_s).mid(24));
}

// A bank of another length goes past its pak's end once the journal is sealed, not through the
// journal, which holds its digest: a pak that does not hold those bytes when the journal is found
// (a power cut in the write, blocks left as zeros) is cut back and the change never happened.
TEST_F(SaChange, ABankWrittenAnewThatDidNotAllReachItsPakIsUndoneOnTheNextOpen) {
    const QString journal = locateSaFolderFiles(audio).journalFile;
    // The change runs in a child process because it has to die without any cleanup, as in a real
    // kill, while the test lives on to look at the files.
    const pid_t child = fork();
    if (child == 0) {
        SaFolder folder = openOrFail(audio);
        FileOps dying;
        // The hook is called at the file steps of the change. It waits for the journal's closing
        // mark on disk, so the kill comes after the sealing; returning 0 lets the step go on.
        dying.faultHook = [&] {
            if (readFileBytes(journal).endsWith("JOURNEND"))
                raise(SIGKILL);
            return 0;
        };
        // Reached only if the kill never came, and then WIFSIGNALED below fails the test. The
        // child leaves by _exit so that it doesn't run the exit handlers or flush the buffered
        // output it shares with the test process.
        _exit(
            writeSaBankChange(folder, 1, {{1, dataOf(samples(1000, 'k')), {}, {}, {}}}, dying).ok()
                ? 0
                : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(readFileBytes(journal).endsWith("JOURNEND"));
    const QString pak = fixture.pak(u"GENRL"_s);
    QFile grown(pak);
    ASSERT_TRUE(grown.open(QIODevice::ReadWrite));
    // Growing the file adds zeros where the new bank should be. The pak is then longer but doesn't
    // match the digest in the journal, so opening has to judge by the content and not by the
    // length.
    ASSERT_TRUE(grown.resize(grown.size() + 4804 + 1600));
    grown.close();

    ASSERT_TRUE(openSaFolder(audio).ok());
    // The comparison covers the pak's length, the lookup file and the journal: the zeros are cut
    // off, the record is the old one and no journal remains.
    EXPECT_EQ(filesBelow(audio), before);
}

TEST_F(SaChange, CompactingRewritesThePakWithoutUnusedSpaceKeepingEverySound) {
    SaFolder folder = openOrFail(audio);
    FileOps ops;
    // Each of these changes gives its bank another length and so leaves its old place unused: 4804
    // + 700 for bank 1 and 4804 + 500 for bank 2. Bank 1 keeps 500 bytes, and bank 2 has 20.
    ASSERT_TRUE(writeSaBankChange(folder, 1, {saClearChange(0)}, ops).ok());
    ASSERT_TRUE(writeSaBankChange(folder, 2, {{0, dataOf(samples(20)), {}, {}, {}}}, ops).ok());
    // Read from a folder opened afresh, so that the sounds to be kept are those on disk before the
    // compaction.
    const Played played = playedOf(openOrFail(audio));
    const qint64 unused = unusedSaPakBytes(folder, 1);
    ASSERT_EQ(unused, 2 * 4804 + 700 + 500);

    const auto reclaimed = compactSaPak(folder, 1, ops);
    ASSERT_TRUE(reclaimed.ok()) << reclaimed.failure().message.toStdString();
    EXPECT_EQ(*reclaimed, unused);
    const SaFolder reread = openOrFail(audio);
    EXPECT_EQ(playedOf(reread), played);
    EXPECT_EQ(playedOf(folder), played);
    EXPECT_EQ(unusedSaPakBytes(reread, 1), 0);
    // Three headers and the samples in use: 300 of bank 0, 500 of bank 1 and 20 of bank 2.
    EXPECT_EQ(reread.paks[1].size, 3 * 4804 + 300 + 500 + 20);
    EXPECT_EQ(filesBelow(audio).size(), before.size());
    // A pak without unused space is left alone.
    EXPECT_EQ(compactSaPak(folder, 1, ops).value(), 0);
    EXPECT_EQ(compactSaPak(folder, 0, ops).value(), 0);
}

// Another name of the pak (a hard link) sees the compacted pak too: it is written back in place.
TEST_F(SaChange, CompactingAPakWithAnotherNameWritesItBackForEveryName) {
    SaFolder folder = openOrFail(audio);
    FileOps ops;
    ASSERT_TRUE(writeSaBankChange(folder, 1, {saClearChange(0)}, ops).ok());
    const Played played = playedOf(openOrFail(audio));
    // The second name lies beside the audio folder and not in it, so filesBelow doesn't count it.
    // A compaction that renamed a new file over GENRL would leave this name with the old bytes.
    const QString other = QDir(audio).filePath(u"../GENRL copy"_s);
    ASSERT_EQ(link(QFile::encodeName(fixture.pak(u"GENRL"_s)).constData(),
                   QFile::encodeName(other).constData()),
              0);
    const auto reclaimed = compactSaPak(folder, 1, ops);
    ASSERT_TRUE(reclaimed.ok()) << reclaimed.failure().message.toStdString();
    EXPECT_EQ(*reclaimed, 4804 + 700);
    const QByteArray compacted = readFileBytes(fixture.pak(u"GENRL"_s));
    EXPECT_EQ(compacted.size(), 3 * 4804 + 300 + 500 + 500);
    EXPECT_EQ(readFileBytes(other), compacted);
    EXPECT_EQ(playedOf(openOrFail(audio)), played);
    EXPECT_EQ(filesBelow(audio).size(), before.size());
}

// The folder reached through a link to it, and GENRL a link to a file elsewhere: the change goes
// to the files the links lead to, and the links stay.
TEST_F(SaChange, FilesReachedThroughLinksAreChangedWhereTheyLie) {
    // The pak moves out of the folder and a symbolic link takes its name. A change that replaced
    // the link with a file would leave the real pak unchanged.
    const QString elsewhere = QDir(audio).filePath(u"../GENRL elsewhere"_s);
    ASSERT_TRUE(QFile::rename(fixture.pak(u"GENRL"_s), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, fixture.pak(u"GENRL"_s)));
    const QString linked = QDir(audio).filePath(u"../linked audio"_s);
    ASSERT_TRUE(QFile::link(audio, linked));

    SaFolder folder = openOrFail(linked);
    const BankPlace place = locateSaFiles(folder.lookupPath, saDataFiles(folder));
    const QStringList more = saDataFiles(folder).mid(1);
    // moreDataFiles holds the data files after the first, in the order of saDataFiles, with links
    // followed. Its front is GENRL, which has to resolve to the file elsewhere.
    for (qsizetype i = 0; i < more.size(); ++i)
        EXPECT_EQ(place.moreDataFiles[i], followLinks(more[i])) << more[i].toStdString();
    EXPECT_EQ(place.moreDataFiles.front(), QFileInfo(elsewhere).canonicalFilePath());

    FileOps ops;
    QBuffer *same = samples(400);
    // Both ways of writing are tried: 400 bytes for 400 go in place, through the link to GENRL,
    // while 90 bytes for 50 in bank 3 rebuild a bank of FEET, reached through the link to the
    // folder.
    ASSERT_TRUE(writeSaBankChange(folder, 1, {{1, dataOf(same), {}, {}, {}}}, ops).ok());
    QBuffer *longer = samples(90);
    ASSERT_TRUE(writeSaBankChange(folder, 3, {{0, dataOf(longer), {}, {}, {}}}, ops).ok());
    EXPECT_TRUE(QFileInfo(fixture.pak(u"GENRL"_s)).isSymLink());
    const SaFolder reread = openOrFail(audio);
    EXPECT_EQ(soundBytes(reread, 1, 1), same->data());
    EXPECT_EQ(soundBytes(reread, 3, 0), longer->data());
    EXPECT_EQ(playedOf(reread), playedOf(folder));
}

// Each case opens the folder anew and breaks one rule. Bank 1 has sounds 0 to 2, so 3 is the first
// index too high. Its sound 0 has 200 bytes, which are 100 two-byte samples numbered 0 to 99, so a
// loop start of 100 is the first one past the end; -1 means no loop and is the lowest value taken.
TEST_F(SaChange, ChangesThatCannotBeMadeAreRefusedWritingNothing) {
    struct Case {
        const char *name;
        int bank;
        std::vector<SaSoundChange> changes;
    };
    const std::vector<Case> cases = {
        {"no such sound", 1, {{3, {}, 8000, {}, {}}}},
        {"no such bank", 9, {{0, {}, 8000, {}, {}}}},
        {"loop start past the sound", 1, {{0, {}, {}, 100, {}}}},
        {"loop start below -1", 1, {{0, {}, {}, -2, {}}}},
        {"one sound changed two ways", 1, {{0, {}, 8000, {}, {}}, {0, {}, 9000, {}, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaFolder folder = openOrFail(audio);
        FileOps ops;
        const auto outcome = writeSaBankChange(folder, c.bank, c.changes, ops);
        ASSERT_FALSE(outcome.ok());
        EXPECT_FALSE(outcome.failure().message.isEmpty());
        EXPECT_EQ(filesBelow(audio), before);
    }
}

TEST_F(SaChange, TheApprovalSeesTheBankAsItWouldBeAndANoWritesNothing) {
    SaFolder folder = openOrFail(audio);
    FileOps ops;
    uint32_t sizeAsked = 0;
    // The callback gets the bank as it is and as it would become, before anything is written. Its
    // failure comes back as the outcome with its kind unchanged, so a caller can tell a cancelled
    // change from a broken one. The new size is 1000 + 400 + 100 = 1500.
    const auto refuse = [&](const SaBank &was, const SaBank &would) {
        EXPECT_EQ(was.place.dataSize, 700u);
        sizeAsked = would.place.dataSize;
        return Result::fail(FailureKind::Cancelled);
    };
    const auto outcome = writeSaBankChange(folder, 1, {{0, dataOf(samples(1000)), {}, {}, {}}}, ops,
                                           nullptr, refuse);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure().kind, FailureKind::Cancelled);
    EXPECT_EQ(sizeAsked, 1500u);
    EXPECT_EQ(filesBelow(audio), before);
    // The folder object must not take on the proposed bank either, or it would describe bytes that
    // were never written.
    EXPECT_EQ(folder.banks[1].place.dataSize, 700u);
}

TEST_F(SaChange, ABankChangedByAnotherProgramIsReadAgainAndChangedAsItIsNow) {
    // Both objects are opened before the change, so the first still holds the old offset and sizes
    // once the second has moved the bank. Writing by them would alter the unused old place and
    // lose the rate, or bring the old sound 0 back.
    SaFolder stale = openOrFail(audio);
    SaFolder other = openOrFail(audio);
    FileOps ops;
    ASSERT_TRUE(writeSaBankChange(other, 1, {{0, dataOf(samples(900)), {}, {}, {}}}, ops).ok());
    const auto outcome = writeSaBankChange(stale, 1, {{2, {}, 16000, {}, {}}}, ops);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->reread);
    const SaFolder reread = openOrFail(audio);
    EXPECT_EQ(reread.banks[1].sounds[0].size, 900u);
    EXPECT_EQ(reread.banks[1].sounds[2].sampleRate, 16000);
    // Only bank 1 is compared, the one that was changed and read again.
    EXPECT_EQ(playedOf(stale)[1], playedOf(reread)[1]);
}

TEST_F(SaChange, SeveralBanksChangeInOneJournalAndThoseOfNewLengthsGoOneAfterAnother) {
    SaFolder folder = openOrFail(audio);
    const Played played = playedOf(folder);
    const qint64 genrl = folder.paks[1].size;
    QBuffer *longer = samples(800, 'k');
    QBuffer *shorter = samples(100, 'r');
    QBuffer *same = samples(60, 'z');
    FileOps ops;
    int asked = 0;
    // The approval for several banks is asked once for the whole change, with the banks in the
    // order they were named, so would[0] is bank 0 with its 800 bytes.
    const auto approve = [&](const std::vector<SaBank> &was, const std::vector<SaBank> &would) {
        ++asked;
        EXPECT_EQ(was.size(), 3u);
        EXPECT_EQ(would[0].place.dataSize, 800u);
        return Result();
    };
    const auto outcomes = writeSaBanksChange(folder,
                                             {{0, {{0, dataOf(longer), 8000, {}, {}}}},
                                              {3, {{1, dataOf(same), {}, {}, {}}}},
                                              {2, {{0, dataOf(shorter), {}, {}, -50}}}},
                                             ops, nullptr, approve);
    ASSERT_TRUE(outcomes.ok()) << outcomes.failure().message.toStdString();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(outcomes->size(), 3u);
    // The outcomes follow the order of the request, 0, 3, 2, and not the bank numbers; the middle
    // one is bank 3, whose 60 bytes replace 60.
    EXPECT_TRUE((*outcomes)[0].moved);
    EXPECT_FALSE((*outcomes)[1].moved);
    EXPECT_TRUE((*outcomes)[2].moved);

    const SaFolder reread = openOrFail(audio);
    EXPECT_EQ(reread.banks[0].place.offset, genrl);
    // Bank 2 starts where the rebuilt bank 0 ends: its header and 800 bytes past the pak's old
    // end. Both offsets have to be worked out before the pak has grown, or the two banks would get
    // the same place.
    EXPECT_EQ(reread.banks[2].place.offset, genrl + 4804 + 800);
    EXPECT_EQ(reread.paks[1].size, genrl + 4804 + 800 + 4804 + 100);
    EXPECT_EQ(folder.paks[1].size, reread.paks[1].size);
    Played expected = played;
    expected[0][0] = {longer->data(), -1, 8000, 0};
    expected[3][1] = {same->data(), -1, 22050, 0};
    expected[2][0] = {shorter->data(), -1, 22050, -50};
    EXPECT_EQ(playedOf(reread), expected);
    EXPECT_EQ(playedOf(folder), expected);
    const auto now = filesBelow(audio);
    EXPECT_EQ(now.at(u"SFX/FEET"_s).size(), before.at(u"SFX/FEET"_s).size());
    EXPECT_EQ(now.size(), before.size());
}

// The banks before the bad one are valid by themselves, so a writer that checked and wrote bank by
// bank would leave some of them changed. Naming a bank twice is refused even when the two entries
// change different sounds.
TEST_F(SaChange, AChangeOfSeveralBanksThatOneCannotTakeWritesNothing) {
    struct Case {
        const char *name;
        std::vector<SaBankChanges> banks;
    };
    const std::vector<Case> cases = {
        {"a bank named twice", {{1, {{0, {}, 8000, {}, {}}}}, {1, {{1, {}, 8000, {}, {}}}}}},
        {"no such sound in the last bank",
         {{1, {{0, {}, 8000, {}, {}}}},
          {3, {{0, dataOf(samples(99)), {}, {}, {}}}},
          {2, {{1, {}, 8000, {}, {}}}}}},
        {"no such bank", {{0, {saClearChange(0)}}, {9, {{0, {}, 8000, {}, {}}}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaFolder folder = openOrFail(audio);
        FileOps ops;
        const auto outcome = writeSaBanksChange(folder, c.banks, ops);
        ASSERT_FALSE(outcome.ok());
        EXPECT_FALSE(outcome.failure().message.isEmpty());
        EXPECT_EQ(filesBelow(audio), before);
        // Also checks the object in memory: a refused change must not leave it with the fields of
        // the banks that passed.
        EXPECT_EQ(playedOf(folder), playedOf(openOrFail(audio)));
    }
}

// Each change is run once counting its steps, then failed and killed at every one of them.
struct SweptChange {
    // The order matters: the tests treat a kind from Compact upwards as a compaction, so a new
    // kind of bank change has to stand before it.
    enum Kind { OneBank, SeveralBanks, Compact, CompactLinked };
    const char *name;
    Kind kind;
    int newLength; // of sound 2 of bank 1
};

void PrintTo(const SweptChange &change, std::ostream *out) {
    *out << change.name;
}

class SaChangeSweep : public SaChange, public testing::WithParamInterface<SweptChange> {
protected:
    // The change, from a folder opened as either program would.
    bool change(FileOps &ops) {
        // Opened on each run, because the files are put back between runs and an older object
        // would describe another state. The sample buffers are made anew too, so each run reads
        // from their start.
        SaFolder folder = openOrFail(audio);
        if (GetParam().kind >= SweptChange::Compact)
            return compactSaPak(folder, 1, ops).ok();
        QBuffer *data = samples(GetParam().newLength, 'q');
        const SaSoundChange second{1, dataOf(data), 16000, {}, {}};
        if (GetParam().kind == SweptChange::OneBank)
            return writeSaBankChange(folder, 1, {second}, ops).ok();
        // GENRL: one bank grows and one is emptied, both written anew, and one keeps its lengths
        // in place; FEET keeps its lengths too.
        return writeSaBanksChange(folder,
                                  {{1, {second}},
                                   {3, {{0, dataOf(samples(50, 'f')), {}, 4, {}}}},
                                   {2, {{0, dataOf(samples(500, 's')), {}, {}, {}}}},
                                   {0, {saClearChange(0)}}},
                                  ops)
            .ok();
    }

    // After the next open the folder is wholly before or after, and nothing of ours is left.
    void expectBeforeOrAfter() {
        // Opening is what finishes or undoes an interrupted change, so it has to come before the
        // files are read.
        ASSERT_TRUE(openSaFolder(audio).ok());
        const auto now = filesBelow(audio);
        EXPECT_TRUE(now == before || now == after)
            << (now.size() != before.size() ? "files left beside the folder" : "a file between");
    }

    std::map<QString, QByteArray> after;
};

TEST_P(SaChangeSweep, AFailureOrAKillAtAnyStepLeavesTheFolderBeforeOrAfter) {
    if (GetParam().kind >= SweptChange::Compact) {
        // The pak to compact has a bank written anew at its end.
        SaFolder folder = openOrFail(audio);
        FileOps plain;
        ASSERT_TRUE(writeSaBankChange(folder, 1, {saClearChange(0)}, plain).ok());
        // The starting state is now the pak with unused space, and restoreBefore goes back to that
        // one; otherwise later runs would find nothing to compact.
        before = filesBelow(audio);
    }
    // The other name must have the pak's bytes whatever happens: it is the same file.
    const QString other = QDir(audio).filePath(u"../GENRL copy"_s);
    const bool linked = GetParam().kind == SweptChange::CompactLinked;
    if (linked) {
        ASSERT_EQ(link(QFile::encodeName(fixture.pak(u"GENRL"_s)).constData(),
                       QFile::encodeName(other).constData()),
                  0);
    }
    const auto expectSameFile = [&] {
        if (linked) {
            EXPECT_EQ(readFileBytes(other), readFileBytes(fixture.pak(u"GENRL"_s)));
        }
    };
    int steps = 0;
    FileOps counting;
    // Returning 0 lets every step succeed, so this run gives both the number of steps and the
    // finished state kept in after.
    counting.faultHook = [&] { return ++steps, 0; };
    ASSERT_TRUE(change(counting));
    after = filesBelow(audio);
    ASSERT_NE(after, before);
    expectSameFile();
    restoreBefore();
    // Guards the sweep itself: with a hook that was hardly called the loop below would prove next
    // to nothing.
    ASSERT_GT(steps, 6);

    int sawBefore = 0;
    int sawAfter = 0;
    for (int step = 1; step <= steps; ++step) {
        for (const int error : {EIO, EACCES}) {
            SCOPED_TRACE(testing::Message()
                         << "step " << step << " of " << steps << " errno " << error);
            FileOps failing;
            int at = 0;
            // Only the one step fails and later ones succeed, so the code that cleans up after the
            // failure really runs. The counter starts at 0 for each run.
            failing.faultHook = [&] { return ++at == step ? error : 0; };
            (void)change(failing);
            expectBeforeOrAfter();
            expectSameFile();
            restoreBefore();
        }
        SCOPED_TRACE(testing::Message() << "killed at step " << step << " of " << steps);
        const int status = runKilledAtStep(step, [&](FileOps &dying) { return change(dying); });
        EXPECT_TRUE(WIFSIGNALED(status));
        // A process that died holding the lock must not keep others out. The lock taken here is a
        // temporary and is gone before the folder is opened in the next check.
        EXPECT_TRUE(BankLock::acquire(locateSaFolderFiles(audio), 0).ok());
        expectBeforeOrAfter();
        expectSameFile();
        (filesBelow(audio) == before ? sawBefore : sawAfter) += 1;
        restoreBefore();
    }
    // Kills before the journal is sealed undo the change, kills after it finish it.
    EXPECT_GT(sawBefore, 0);
    // Both ends have to occur among the kills. A change that was always undone would pass the
    // checks in the loop while recovery never finished one.
    EXPECT_GT(sawAfter, 0);
}

const SweptChange sweptChanges[] = {
    {"same length", SweptChange::OneBank, 400},
    {"another length", SweptChange::OneBank, 1000},
    {"several banks", SweptChange::SeveralBanks, 1000},
    {"compact", SweptChange::Compact, 0},
    {"compact with another name", SweptChange::CompactLinked, 0},
};

INSTANTIATE_TEST_SUITE_P(SaChanges, SaChangeSweep, testing::ValuesIn(sweptChanges),
                         [](const testing::TestParamInfo<SweptChange> &tested) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces of the readable names are replaced: "same length" becomes
                             // same_length.
                             QString name = QString::fromLatin1(tested.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

} // namespace

} // namespace sondrel
