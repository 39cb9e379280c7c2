/*
 * Compares the banks of an audio folder with those of its backup, using two folders on disk that
 * differ in known ways. Each test reads both with readSaFolder and hands them to compareSaBanks
 * with the numbers of the banks wanted. The result is flattened to text by described, so one list
 * of strings shows the order of the banks, their sounds and the differences.
 */
#include "backup/sa_backup_comparison.h"

#include "common/progress.h"
#include "support/sa_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

// The differences of each bank compared, as "bank: sound what; ..." lines.
QStringList described(const std::vector<SaBankDifferences> &banks) {
    QStringList lines;
    for (const SaBankDifferences &bank : banks) {
        // A bank without differences still gets a line, such as "0: ", which tells it from a bank
        // that was not compared.
        QStringList sounds;
        // Indexes count from 0 and the text from 1, so index 2 is written as sound 3.
        for (const SoundDifference &sound : bank.sounds)
            sounds << QString::number(sound.index + 1) + u' ' + differenceText(sound);
        lines << QString::number(bank.bank) + u": "_s + sounds.join(u"; "_s);
    }
    return lines;
}

class SaBackupComparison : public testing::Test {
protected:
    void SetUp() override {
        saved.write({u"FEET"_s, u"GENRL"_s},
                    {{1, {{100, -1, 22050, 0}, {300, 5, 11025, -150}, {200, -1, 44100, 0}}},
                     {0, {{40, -1, 8000, 0}}}});
        // Each sound of bank 0 differs in one way, and one more is new; bank 1's headroom
        // differs; the backup has no bank 2.
        changed.write(
            {u"FEET"_s, u"GENRL"_s},
            {{1,
              {{100, -1, 22050, 0}, {300, 5, 8000, -150}, {200, 10, 44100, 0}, {50, -1, 22050, 0}}},
             {0, {{40, -1, 8000, -300}}},
             {1, {{20}}}});
        // Bank 0 comes first in GENRL and its header takes 4,804 bytes, so this is byte 3 of its
        // samples, inside the 100 bytes of sound 1.
        changed.patch(changed.pak(u"GENRL"_s), 4804 + 3, "x");
    }

    SaFolderFixture saved;
    SaFolderFixture changed;
};

TEST_F(SaBackupComparison, EachKindOfDifferenceIsFoundBankByBank) {
    const SaFolder folder = readSaFolder(changed.audio()).value();
    const SaFolder backup = readSaFolder(saved.audio()).value();
    // The order 1, 0, 2 is deliberately not ascending: the results must come in the order asked
    // for.
    const auto found = compareSaBanks(folder, backup, {1, 0, 2});
    ASSERT_TRUE(found) << found.failure().message.toStdString();
    // Headroom is stored in hundredths, so -300 reads as -3.00 dB. Loop starts are stored in
    // samples of two bytes, so sample 10 reads as 20.
    EXPECT_EQ(described(*found),
              (QStringList{u"1: 1 headroom 0.00 dB -> -3.00 dB"_s,
                           u"0: 1 data; 2 rate 11025 -> 8000; 3 loop start no loop -> 20; 4 not "
                           "in the backup"_s,
                           u"2: 1 not in the backup"_s}));
    // The backup against itself: nothing differs.
    const auto same = compareSaBanks(backup, backup, {0, 1});
    ASSERT_TRUE(same);
    EXPECT_EQ(described(*same), (QStringList{u"0: "_s, u"1: "_s}));
}

TEST_F(SaBackupComparison, AMissingPakFailsAndACancelStops) {
    const SaFolder folder = readSaFolder(changed.audio()).value();
    const SaFolder backup = readSaFolder(saved.audio()).value();
    SharedProgress progress;
    progress.cancel();
    const auto stopped = compareSaBanks(folder, backup, {0}, &progress);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.failure().kind, FailureKind::Cancelled);

    // Both folders were read before the pak goes, so the failure comes from the comparison itself.
    // Bank 1 lies in FEET, which is still there, but the failure at bank 0 fails the whole call.
    ASSERT_TRUE(QFile::remove(saved.pak(u"GENRL"_s)));
    const auto failed = compareSaBanks(folder, backup, {1, 0});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.failure().kind, FailureKind::Failed);
}

} // namespace
} // namespace sondrel
