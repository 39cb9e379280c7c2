/*
 * Writes small sets of banks and slots to disk through a fixture, reads them back as a folder and
 * compares what the limit checks say with exact English sentences. The limits are asked for one
 * bank at a time, but the whole folder goes along, because the size a bank may have depends on the
 * slots. Sizes sit on the last value that passes and the first that fails, so an off-by-one in a
 * comparison shows. In the sentences banks count from 0 and sounds from 1.
 */
#include "bank/san_andreas/sa_limits.h"

#include "bank/san_andreas/sa_texts.h"

#include "support/english_numbers.h"
#include "support/sa_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Writes the banks under the one name GENRL and reads the folder straight back. A folder that
// cannot be read ends the run through qFatal, since a function that returns a value cannot use
// ASSERT. The default slot of 1,000,000 bytes is large enough to keep the slot limit out of tests
// about something else.
SaFolder readFixture(SaFolderFixture &fixture, const std::vector<TestSaBank> &banks,
                     const std::vector<uint32_t> &slotSizes = {1'000'000}) {
    ResultOf<SaFolder> read = readSaFolder(fixture.write({u"GENRL"_s}, banks, slotSizes));
    if (!read)
        qFatal("%s", qPrintable(read.failure().message));
    return std::move(*read);
}

QStringList sentencesOf(const std::vector<LimitBreach> &breaches) {
    QStringList sentences;
    for (const LimitBreach &breach : breaches)
        sentences << breach.sentence();
    return sentences;
}

// A limit of the game with a bank just inside it and one just outside, and the sentence of the
// breach.
struct SaLimitCase {
    const char *name;
    std::vector<TestSaSound> inside;
    // Breaks exactly one limit: the test expects a list holding the one sentence and nothing more.
    std::vector<TestSaSound> outside;
    QString sentence;
};

TEST(SaLimits, EachLimitPassesJustInsideAndBreaksJustOutside) {
    // A sound is given as its bytes, loop start (-1 for no loop) and sample rate. 46 bytes are 23
    // samples, 1.04 ms at 22,050 Hz, while 44 bytes are 22 samples, 0.998 ms, which becomes 0 in
    // whole milliseconds; that is allowed unlooped. At 1,000 Hz a sample lasts 1 ms, so 65,532
    // bytes give 32,766 ms and 65,534 give 32,767. The slot case adds 60,000 and 40,002 to get
    // 100,002, keeping both sounds even so that the whole-sample rule stays quiet.
    const SaLimitCase cases[] = {
        {"Slot",
         {{60'000}, {40'000}},
         {{60'000}, {40'002}},
         u"Bank 0 ('GENRL') is 100,002 bytes, 2 bytes larger than the largest slot of "
         u"'BankSlot.dat', slot 1 of 100,000 bytes: no slot holds it, and the game overwrites the "
         u"slots after the one it loads it into."_s},
        {"LoopedSoundOfOneMillisecond",
         {{46, 0, 22050}, {44, -1, 22050}},
         {{44, 0, 22050}},
         u"Sound 1 of bank 0 is looped and 22 samples long, shorter than 1 ms at 22,050 Hz: the "
         u"game divides by its length of 0 ms."_s},
        {"LengthInMilliseconds",
         {{65'532, -1, 1000}},
         {{2}, {65'534, -1, 1000}},
         u"Sound 2 of bank 0 is 32,767 ms long, not under the 32,767 ms the game keeps in 16 "
         u"bits: the game takes it for a sound of another length."_s},
        {"SampleRate",
         {{10, -1, 1}},
         {{10, -1, 0}},
         u"Sound 1 of bank 0's sample rate is 0 Hz: the game divides by it."_s},
        {"WholeSamples",
         {{100}},
         {{101}},
         u"Sound 1 of bank 0 is 101 bytes long, an odd number for a sound of 2-byte samples: the "
         u"game plays noise."_s},
    };
    for (const SaLimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        SaFolderFixture inside;
        // The largest slot stands in the middle, so taking the first or the last slot instead
        // would name the wrong one.
        SaFolder folder = readFixture(inside, {{0, c.inside}}, {600, 100'000, 20});
        EXPECT_EQ(sentencesOf(saLimitsBroken(folder, folder.banks[0], English)), QStringList());
        SaFolderFixture outside;
        folder = readFixture(outside, {{0, c.outside}}, {600, 100'000, 20});
        EXPECT_EQ(sentencesOf(saLimitsBroken(folder, folder.banks[0], English)),
                  QStringList{c.sentence});
    }
}

// Without slots the largest size counts as 0: bank 0 has no sounds and 0 bytes still fit, while
// the 2 bytes of bank 1 are already 2 too many.
TEST(SaLimits, ABankOfSamplesIsTooLargeForAFolderWithoutSlots) {
    SaFolderFixture fixture;
    const SaFolder folder = readFixture(fixture, {{0, {}}, {0, {{2}}}}, {});
    EXPECT_EQ(sentencesOf(saLimitsBroken(folder, folder.banks[0], English)), QStringList());
    EXPECT_EQ(sentencesOf(saLimitsBroken(folder, folder.banks[1], English)),
              QStringList{u"Bank 1 ('GENRL') is 2 bytes, and 'BankSlot.dat' has no slot: no slot "
                          u"holds it, and the game overwrites the slots after the one it loads it "
                          u"into."_s});
    EXPECT_EQ(saSlotStatusText(folder, folder.banks[1], English),
              u"2 bytes over the largest slot"_s);
    EXPECT_EQ(saSlotStatusText(folder, folder.banks[0], English),
              u"0 bytes under the largest slot"_s);
}

// Bank 1 against slots of 600, 100,000 and 1,000 bytes, some of them naming a bank.
struct SaOwnSlotCase {
    const char *name;
    // A slot left out here names no bank.
    std::vector<std::pair<int, int>> named; // slot, bank
    uint32_t size;                          // bank 1's
    QString sentence;                       // empty for none
    QString status;
};

// A slot that names a bank replaces the largest slot as its measure, even when a larger one is
// free.
TEST(SaLimits, ABankASlotNamesMustFitThatSlotAndOnlyThen) {
    const QString ownSlot = u"Bank 1 ('GENRL') is %1 bytes, 2 bytes larger than its own slot in "
                            u"'BankSlot.dat', slot %2 of %3 bytes: the game loads it there and "
                            u"overwrites the slots after it."_s;
    // 1,002 bytes are 2 over slot 2 when that slot names bank 1, but 98,998 under the 100,000 of
    // slot 1 when none does. With slots 2 and 0 both naming it, 602 bytes fit the 1,000 but not
    // the 600, and the smaller slot decides. Naming bank 0, a bank 2 that does not exist, or -2
    // leaves bank 1 measured against the largest slot.
    const SaOwnSlotCase cases[] = {
        {"JustInsideItsSlot", {{2, 1}}, 1000, {}, u"0 bytes under slot 2, its own"_s},
        {"JustOutsideItsSlot",
         {{2, 1}},
         1002,
         ownSlot.arg(u"1,002"_s, u"2"_s, u"1,000"_s),
         u"2 bytes over slot 2, its own"_s},
        {"TheSmallestOfTheSlotsNamingIt",
         {{2, 1}, {0, 1}},
         602,
         ownSlot.arg(u"602"_s, u"0"_s, u"600"_s),
         u"2 bytes over slot 0, its own"_s},
        {"AnotherBanksSlot", {{0, 0}, {2, 0}}, 1002, {}, u"98,998 bytes under the largest slot"_s},
        {"NoBankOfThatNumber",
         {{0, 2}, {2, 2}},
         1002,
         {},
         u"98,998 bytes under the largest slot"_s},
        {"BelowMinusOne", {{0, -2}}, 1002, {}, u"98,998 bytes under the largest slot"_s},
    };
    for (const SaOwnSlotCase &c : cases) {
        SCOPED_TRACE(c.name);
        SaFolderFixture fixture;
        // The size is split over two sounds, so it has to be the bank's total that is measured.
        // readFixture would not do here: it reads at once, before the slots are named.
        fixture.write({u"GENRL"_s}, {{0, {{10}}}, {0, {{c.size - 2}, {2}}}}, {600, 100'000, 1000});
        for (const auto &[slot, bank] : c.named)
            fixture.nameSlotBank(slot, bank);
        const SaFolder folder = readSaFolder(fixture.audio()).value();
        EXPECT_EQ(sentencesOf(saLimitsBroken(folder, folder.banks[1], English)),
                  c.sentence.isEmpty() ? QStringList() : QStringList{c.sentence});
        EXPECT_EQ(saSlotStatusText(folder, folder.banks[1], English), c.status);
        // Bank 0 has 10 bytes and fits even the slot of 600, so a breach of bank 1 must not spill
        // over to it.
        EXPECT_EQ(sentencesOf(saLimitsBroken(folder, folder.banks[0], English)), QStringList());
    }
}

TEST(SaCheck, ReportsEveryBanksFindingsInOrderOfBanksAndSounds) {
    SaFolderFixture fixture;
    // Called for the files it writes; the folder it returns is dropped, because the patch below
    // changes what is on disk.
    readFixture(fixture, {{0, {{100}, {100, 51}}}, {0, {{20, -1, 0}, {2000}}}}, {1000});
    // Bank 0's size runs into bank 1's header, and its last sound then holds 51 samples.
    fixture.patch(fixture.config(u"BankLkup.dat"_s), 8, saLookupRecord(0, 0, 202).mid(8));
    // The sound bytes of bank 0 start at 4,804, so 202 of them end at 5,006, 2 bytes into bank 1.
    // Its second sound starts at 100 and gets the remaining 102 bytes, 51 samples numbered 0 to
    // 50, which leaves loop start 51 just outside.
    const ResultOf<SaFolder> read = readSaFolder(fixture.audio());
    ASSERT_TRUE(read.ok()) << read.failure().message.toStdString();
    const std::vector<Finding> findings = checkSaFolder(*read, English);
    EXPECT_EQ(checkReport(findings, English),
              (QStringList{
                  u"Bank 0 ('GENRL') runs to byte 5,006, into bank 1 at byte 5,004: its size in "
                  u"'BankLkup.dat' is not exact, and the game plays the other bank's bytes."_s,
                  u"Sound 2 of bank 0's loop start is sample 51, past the sound's 51 samples: the "
                  u"game loops over other sounds' bytes."_s,
                  u"Bank 1 ('GENRL') is 2,020 bytes, 1,020 bytes larger than the largest slot of "
                  u"'BankSlot.dat', slot 0 of 1,000 bytes: no slot holds it, and the game "
                  u"overwrites the slots after the one it loads it into."_s,
                  u"Sound 1 of bank 1's sample rate is 0 Hz: the game divides by it."_s,
                  u"4 problems found."_s}));
    EXPECT_TRUE(breaksGame(findings));
    // Findings keep banks and sounds counted from 0, so index 1 is the sentence's sound 2. An
    // index of -1 marks a finding about the bank as a whole, here its size.
    EXPECT_EQ(findings[1].bank, 0);
    EXPECT_EQ(findings[1].index, 1);
    EXPECT_EQ(findings[2].bank, 1);
    EXPECT_EQ(findings[2].index, -1);
}

} // namespace

} // namespace sondrel
