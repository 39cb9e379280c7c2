/*
 * Builds audio folders on disk and checks that readSaFolder either reads them in full or refuses
 * them, naming the file at fault. PakFiles.dat names the paks, BankLkup.dat places each bank in
 * one of them, and BankSlot.dat lists the slots. Inside a pak, a bank is a header of 4,804 bytes
 * followed by its samples. The good folders are checked through the offsets and texts that follow
 * from this layout. The broken ones start from one good folder, to which each case makes a single
 * change.
 */
#include "bank/san_andreas/sa_folder.h"

#include "bank/san_andreas/sa_texts.h"
#include "common/messages.h"
#include "support/english_numbers.h"
#include "support/sa_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

std::vector<TestSaSound> soundsOf(int count, uint32_t size = 100) {
    return std::vector<TestSaSound>(count, TestSaSound{size});
}

QString messageOf(const ResultOf<SaFolder> &read) {
    return read ? QString() : read.failure().message;
}

TEST(SaFolderReader, ReadsPaksBanksAndSoundsOfBanksOfNoneOneAndFourHundredSounds) {
    SaFolderFixture fixture;
    // Each bank is given as the index of its pak, from 0, and its sounds. Banks are numbered
    // across the paks in this order, so 0, 2 and 3 lie in GENRL and 1 in FEET. A sound is its size
    // in bytes, loop start in samples, rate and headroom in hundredths of a decibel.
    const QString audio =
        fixture.write({u"FEET"_s, u"GENRL"_s},
                      {{1, {}},
                       {0, {{1000, -1, 22050, -150}}},
                       {1, soundsOf(400, 2)},
                       {1, {{10, 3, 44100, 25}, {0, -1, 8000, 0}, {7, 0, 11025, 0}}}},
                      {5000, 900});
    fixture.nameSlotBank(1, 3);
    const ResultOf<SaFolder> read = readSaFolder(audio);
    ASSERT_TRUE(read.ok()) << messageOf(read).toStdString();
    const SaFolder &folder = *read;
    ASSERT_EQ(folder.paks.size(), 2u);
    EXPECT_EQ(folder.paks[1].name, u"GENRL"_s);
    // GENRL holds three banks: three headers, 400 sounds of 2 bytes, and 10 + 0 + 7 bytes. Bank 0
    // has no sounds but still takes a full header.
    EXPECT_EQ(folder.paks[1].size, 3 * 4804 + 800 + 17);
    // Slot 1 was given bank 3 above, and slot 0, which names no bank, reads as -1.
    EXPECT_EQ(folder.bankSlots, (std::vector<SaSlot>{{5000, -1}, {900, 3}}));
    EXPECT_EQ(folder.banksOf(1), (std::vector<int>{0, 2, 3}));
    ASSERT_EQ(folder.banks.size(), 4u);
    EXPECT_TRUE(folder.banks[0].sounds.empty());
    EXPECT_EQ(folder.banks[2].sounds.size(), 400u);
    // Sound offsets count from the start of the bank's samples: 399 sounds of 2 bytes come before
    // this one.
    EXPECT_EQ(folder.banks[2].sounds[399].offset, 798u);
    // The headers of banks 0 and 2 and the 800 sample bytes of bank 2 come first, which makes
    // 10,408.
    EXPECT_EQ(folder.banks[3].place.offset, uint32_t(2 * 4804 + 800));
    // Unlike the stored offset, soundStart counts from the start of the pak. It adds bank 3's own
    // header and the 10 bytes of its first sound, the second being empty.
    EXPECT_EQ(folder.banks[3].soundStart(2), 3 * 4804 + 800 + 10);
    EXPECT_EQ(saBankLabel(folder.banks[3]), u"Bank 3 (3 sounds)"_s);
    EXPECT_EQ(saBankLabel(folder.banks[1]), u"Bank 1 (1 sound)"_s);

    // A loop start is stored in samples and shown in bytes, so 3 becomes 6. A stored 0 is a loop
    // from the first byte, whereas -1 is no loop.
    const std::vector<QStringList> rows = {
        {u"10 bytes"_s, u"44,100 Hz"_s, u"6 bytes"_s, u"0.25 dB"_s, u"1"_s},
        {u"0 bytes"_s, u"8,000 Hz"_s, u"no loop"_s, u"0.00 dB"_s, u"2"_s},
        {u"7 bytes"_s, u"11,025 Hz"_s, u"0 bytes"_s, u"0.00 dB"_s, u"3"_s}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saRowTexts(folder.banks[3], i, English), rows[i]) << i;
    EXPECT_EQ(saRowTexts(folder.banks[1], 0, English),
              (QStringList{u"1,000 bytes"_s, u"22,050 Hz"_s, u"no loop"_s, u"-1.50 dB"_s, u"1"_s}));
}

TEST(SaFolderReader, OpensFromItsLookupFileAndWhateverTheLetterCase) {
    SaFolderFixture fixture;
    const QString audio = fixture.write({u"GENRL"_s}, {{0, soundsOf(2)}});
    // Installs copied from other systems mix cases.
    ASSERT_TRUE(QDir(audio).rename(u"CONFIG"_s, u"Config"_s));
    ASSERT_TRUE(QDir(audio).rename(u"SFX"_s, u"sfx"_s));
    ASSERT_TRUE(QFile::rename(audio + u"/sfx/GENRL"_s, audio + u"/sfx/genrl"_s));
    ASSERT_TRUE(
        QFile::rename(audio + u"/Config/BankLkup.dat"_s, audio + u"/Config/banklkup.dat"_s));

    // The folder may be given by its own path or by that of its lookup file, and both must lead to
    // the same audio folder.
    for (const QString &path : {audio, audio + u"/Config/banklkup.dat"_s}) {
        SCOPED_TRACE(path.toStdString());
        const ResultOf<SaFolder> read = readSaFolder(path);
        ASSERT_TRUE(read.ok()) << messageOf(read).toStdString();
        EXPECT_EQ(read->audioPath, QDir::cleanPath(audio));
        // PakFiles.dat still says GENRL, but the path must have the letter case found on disk, or
        // opening it would fail where case matters.
        EXPECT_EQ(read->paks[0].path, audio + u"/sfx/genrl"_s);
        EXPECT_EQ(read->banks[0].sounds.size(), 2u);
    }
    // The pak folder and a pak are not accepted as a way to name the audio folder, although both
    // lie inside it.
    EXPECT_FALSE(saAudioFolderOf(audio + u"/sfx"_s));
    EXPECT_FALSE(saAudioFolderOf(audio + u"/sfx/genrl"_s));
}

// One broken file: what is done to a good folder, the file the message names and what it says.
struct BrokenCase {
    const char *name;
    // Gets a freshly written good folder and makes the one change the case is about.
    std::function<void(SaFolderFixture &)> breakIt;
    // Empty when the folder must still be readable after the change.
    QString file; // under audio/
    // A part of the message, not the whole. It is not used for NotFound, where the full message is
    // compared.
    QString says;
    FailureKind kind = FailureKind::Invalid;
};

void resize(const QString &path, qint64 size) {
    // If the change did not happen, the case would be testing a good folder, so the run is stopped
    // at once.
    if (!QFile::resize(path, size))
        qFatal("cannot resize %s", qPrintable(path));
}

// Bank 0 holds two sounds of 100 bytes in GENRL, bank 1 one of 50 in FEET.
std::vector<BrokenCase> brokenCases() {
    const QString pakNames = u"CONFIG/PakFiles.dat"_s;
    const QString lookup = u"CONFIG/BankLkup.dat"_s;
    const QString slotFile = u"CONFIG/BankSlot.dat"_s;
    const QString genrl = u"SFX/GENRL"_s;
    const auto file = [](SaFolderFixture &f, const QString &name) {
        return f.audio() + u'/' + name;
    };
    // Takes the count apart from the sounds, so a header can claim 401 or -1 sounds while
    // describing two.
    const auto header = [](const std::vector<TestSaSound> &sounds, int count) {
        return saBankHeader(sounds, count);
    };
    // The functions capture by value because they run after this function's strings and helpers
    // are gone. Many values sit one step past a limit: 103 bytes is one short of two 52-byte
    // names, and 201 bytes of samples end at 4,804 + 201 = 5,005 in a pak of 5,004. A slot file
    // with one slot has 2 + 4,820 = 4,822 bytes, so a count of 2 cannot be true. The second
    // sound's offset is at byte 4 + 12, and C9 there is 201, past the 200 bytes of samples.
    return {
        {"PakNamesNotWholeRecords", [=](SaFolderFixture &f) { resize(file(f, pakNames), 103); },
         pakNames, u"it is 103 bytes long, not a whole number of 52-byte records"_s},
        {"PakNamesEmpty", [=](SaFolderFixture &f) { resize(file(f, pakNames), 0); }, pakNames,
         u"it names no pak"_s},
        {"PakNamesOneTooMany", [=](SaFolderFixture &f) { resize(file(f, pakNames), 257 * 52); },
         pakNames, u"it is 13,364 bytes long, more than the 256 records of 52 bytes"_s},
        {"PakNameWithoutNul",
         [=](SaFolderFixture &f) { f.patch(file(f, pakNames), 0, "ABCDEFGHIJKL"); }, pakNames,
         u"record 1's name has no NUL within its 12 bytes"_s},
        {"PakNameAPath",
         [=](SaFolderFixture &f) { f.patch(file(f, pakNames), 52, QByteArray("../x\0", 5)); },
         pakNames, u"record 2's name '../x' is not a plain file name"_s},
        {"PakNameEmpty",
         [=](SaFolderFixture &f) { f.patch(file(f, pakNames), 0, QByteArray(1, '\0')); }, pakNames,
         u"record 1's name '' is not a plain file name"_s},
        {"PakMissing",
         [=](SaFolderFixture &f) { QFile::remove(file(f, genrl)); },
         genrl,
         {},
         FailureKind::NotFound},
        {"LookupNotWholeRecords", [=](SaFolderFixture &f) { resize(file(f, lookup), 25); }, lookup,
         u"it is 25 bytes long, not a whole number of 12-byte records"_s},
        {"LookupHuge", [=](SaFolderFixture &f) { resize(file(f, lookup), qint64(1) << 32); },
         lookup,
         u"it is 4,294,967,296 bytes long, more than the 32,768 records of 12 bytes the "
         u"game can number"_s},
        {"LookupOneBankTooMany", [=](SaFolderFixture &f) { resize(file(f, lookup), 32'769 * 12); },
         lookup, u"it is 393,228 bytes long, more than the 32,768 records"_s},
        {"LookupPakOutOfRange",
         [=](SaFolderFixture &f) { f.patch(file(f, lookup), 12, QByteArray(1, 2)); }, lookup,
         u"bank 1 is in pak 2, but PakFiles.dat names 2 paks"_s},
        {"LookupSizeTooLarge",
         [=](SaFolderFixture &f) { f.patch(file(f, lookup), 0, saLookupRecord(1, 0, 201)); },
         lookup, u"bank 0 runs to byte 5,005, past the end of 'GENRL' (5,004 bytes)"_s},
        {"PakTruncated", [=](SaFolderFixture &f) { resize(file(f, genrl), 4803); }, lookup,
         u"bank 0 runs to byte 5,004, past the end of 'GENRL' (4,803 bytes)"_s},
        {"SlotsEmpty", [=](SaFolderFixture &f) { resize(file(f, slotFile), 1); }, slotFile,
         u"it is 1 bytes long, not 2 bytes of a count and that many 4,820-byte records"_s},
        {"SlotsCountTooHigh",
         [=](SaFolderFixture &f) { f.patch(file(f, slotFile), 0, QByteArray("\x02\x00", 2)); },
         slotFile,
         u"it is 4,822 bytes long, not 2 bytes of a count and that many 4,820-byte "
         u"records (2)"_s},
        {"SlotsByteTooMany", [=](SaFolderFixture &f) { resize(file(f, slotFile), 4823); }, slotFile,
         u"(1)"_s},
        {"SlotsMissing",
         [=](SaFolderFixture &f) { QFile::remove(file(f, slotFile)); },
         slotFile,
         {},
         FailureKind::NotFound},
        {"BankOf401Sounds",
         [=](SaFolderFixture &f) { f.patch(file(f, genrl), 0, header(soundsOf(2), 401)); }, genrl,
         u"bank 0 at byte 0: it holds 401 sounds, not 0 to 400"_s},
        {"BankOfNegativeCount",
         [=](SaFolderFixture &f) { f.patch(file(f, genrl), 0, header(soundsOf(2), -1)); }, genrl,
         u"bank 0 at byte 0: it holds -1 sounds, not 0 to 400"_s},
        {"SameOffsetIsAnEmptySound",
         [=](SaFolderFixture &f) { f.patch(file(f, genrl), 4 + 12, QByteArray("\x00\x00", 2)); },
         {},
         {}},
        {"OffsetPastTheBank",
         [=](SaFolderFixture &f) { f.patch(file(f, genrl), 4 + 12, QByteArray("\xC9\x00", 2)); },
         genrl,
         u"bank 0 at byte 0: sound 2 starts at byte 201, past the end of the bank's 200 "
         u"bytes of samples"_s},
        {"LoopStartBelowNone",
         [=](SaFolderFixture &f) {
             // The header opens with 4 bytes of count, and a sound's loop start is at byte 4 of
             // its 12-byte entry. FE FF FF FF is -2, the first value below the -1 for no loop.
             f.patch(file(f, genrl), 4 + 4, QByteArray("\xFE\xFF\xFF\xFF", 4));
         },
         genrl, u"sound 1's loop start is -2, neither -1 (no loop) nor a sample"_s},
    };
}

TEST(SaFolderReader, RefusesEachBrokenFileNamingItAndWhatIsWrong) {
    for (const BrokenCase &c : brokenCases()) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that no change carries over into the next.
        SaFolderFixture fixture;
        fixture.write({u"FEET"_s, u"GENRL"_s}, {{1, soundsOf(2)}, {0, soundsOf(1, 50)}});
        c.breakIt(fixture);
        const ResultOf<SaFolder> read = readSaFolder(fixture.audio());
        if (c.file.isEmpty()) {
            // Two sounds at the same offset: the first is empty, as a cleared sound is.
            ASSERT_TRUE(read.ok()) << messageOf(read).toStdString();
            // A sound ends where the next begins: with both offsets at 0, the first has no bytes
            // left.
            EXPECT_EQ(read->banks[0].sounds[0].size, 0u);
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.failure().kind, c.kind);
        const QString path = fixture.audio() + u'/' + c.file;
        // A missing file has nothing more to explain, so its message is compared whole.
        if (c.kind == FailureKind::NotFound) {
            EXPECT_EQ(read.failure().message, cannotFindMessage(path));
            continue;
        }
        // The message must open with the path of the file at fault. For a bank that runs past its
        // pak that is the lookup file, even where the pak was the one cut short.
        EXPECT_TRUE(read.failure().message.startsWith(cannotReadMessage(path) + u": "_s))
            << read.failure().message.toStdString();
        EXPECT_TRUE(read.failure().message.contains(c.says))
            << read.failure().message.toStdString();
    }
}

TEST(SaFolderReader, RefusesSoundsOutOfOrder) {
    SaFolderFixture fixture;
    fixture.write({u"GENRL"_s}, {{0, soundsOf(3)}});
    // Sound 3 starts before sound 2.
    fixture.patch(fixture.pak(u"GENRL"_s), 4 + 24, QByteArray("\x32\x00", 2));
    const ResultOf<SaFolder> read = readSaFolder(fixture.audio());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(
        read.failure().message,
        cannotReadMessage(fixture.pak(u"GENRL"_s)) +
            u": bank 0 at byte 0: sound 3 starts at byte 50, before sound 2 (at byte 100)."_s);
}

TEST(SaFolderReader, RefusesAFolderThatIsNoSanAndreasAudioFolder) {
    QTemporaryDir empty;
    const ResultOf<SaFolder> read = readSaFolder(empty.path());
    ASSERT_FALSE(read.ok());
    // In an empty folder the lookup file is the one reported missing, under its usual name since
    // there is nothing on disk to match.
    EXPECT_EQ(read.failure().message, cannotFindMessage(empty.path() + u"/CONFIG/BankLkup.dat"_s));
}

} // namespace

} // namespace sondrel
