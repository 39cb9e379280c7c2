/*
 * Checks which sounds compareWithBackup and compareSoundsWithBackup report as different from a
 * backup. The fixture writes a bank and its backup into two folders, opens the bank and gives back
 * the indexes of the differing sounds. The tests turn on where the bytes lie, on a backup record
 * longer than its data, and on asking for a few indexes only.
 */
#include "backup/backup_comparison.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

// Bytes i * 7 from a start, as the fixture's data files hold them from 0.
QByteArray counting(qint64 size, qint64 start = 0) {
    // 7 is odd, so the pattern repeats only after 256 bytes, and reading it a few bytes off
    // changes each byte.
    QByteArray bytes(size, 0);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((start + i) * 7);
    return bytes;
}

class BackupComparisonTest : public testing::Test {
protected:
    std::vector<int> differingIndexes(const QByteArray &bankRaw,
                                      const std::vector<TestRecord> &bankRecords,
                                      const QByteArray &backupRaw,
                                      const std::vector<TestRecord> &backupRecords) {
        games.write(u"ste.sdt"_s, encodeRecords(GameKind::Gta2, bankRecords));
        games.write(u"ste.raw"_s, bankRaw);
        // The other letter case here must not keep the base path "ste" from finding the backup.
        backups.write(u"STE.SDT"_s, encodeRecords(GameKind::Gta2, backupRecords));
        backups.write(u"Ste.Raw"_s, backupRaw);
        const SoundBank bank = openBankOrFail(games.path(u"ste.sdt"_s), games.folder());
        const auto differences = compareWithBackup(bank, backups.path(u"ste"_s));
        // ASSERT_TRUE needs a void function, so a failed comparison is recorded here and the list
        // comes back empty.
        EXPECT_TRUE(differences) << qPrintable(differences.failure().message);
        std::vector<int> indexes;
        if (differences)
            for (const SoundDifference &difference : *differences)
                indexes.push_back(difference.index);
        return indexes;
    }

    BankFolder games;
    BankFolder backups;
};

TEST_F(BackupComparisonTest, ComparesTheSoundsBytesNotWhereTheyLie) {
    // A sound longer than a read piece, differing only in its last byte, and an equal sound
    // that lies elsewhere in the bank's data file.
    const qint64 longSound = 200'000;
    QByteArray backupRaw = counting(longSound + 10);
    // The short sound starts its count at 200000, where it lies in the backup, so its bytes match
    // although it now comes first.
    QByteArray bankRaw = counting(10, longSound) + counting(longSound);
    bankRaw[bankRaw.size() - 1] = char(bankRaw.back() + 1);
    const std::vector<TestRecord> backupRecords{{.offset = 0, .length = int32_t(longSound)},
                                                {.offset = int32_t(longSound), .length = 10}};
    const std::vector<TestRecord> bankRecords{{.offset = 10, .length = int32_t(longSound)},
                                              {.offset = 0, .length = 10}};
    EXPECT_EQ(differingIndexes(bankRaw, bankRecords, backupRaw, backupRecords),
              std::vector<int>{0});
}

TEST_F(BackupComparisonTest, ASoundRunningPastTheBackupsDataIsComparedAsRestoreWouldBringIt) {
    // The backup's record claims 20 bytes where its file has 10: Restore brings back those 10.
    const std::vector<TestRecord> records{{.offset = 0, .length = 20}};
    const std::vector<TestRecord> shorter{{.offset = 0, .length = 10}};
    EXPECT_EQ(differingIndexes(counting(10), shorter, counting(10), records), std::vector<int>{});
    // Both records say 20 bytes, yet the backup can give only 10, so the sound counts as
    // different.
    EXPECT_EQ(differingIndexes(counting(20), records, counting(10), records), std::vector<int>{0});
}

TEST_F(BackupComparisonTest, SomeSoundsAreComparedAloneAndOthersLeftOut) {
    std::vector<TestRecord> records = backToBack({10, 10, 10, 10});
    for (TestRecord &record : records)
        record.sampleRate = 11025;
    games.write(u"ste.sdt"_s, encodeRecords(GameKind::Gta2, records));
    games.write(u"ste.raw"_s, counting(40));
    backups.write(u"ste.sdt"_s, encodeRecords(GameKind::Gta2, backToBack({10, 10, 10})));
    backups.write(u"ste.raw"_s, counting(30));
    const SoundBank bank = openBankOrFail(games.path(u"ste.sdt"_s), games.folder());
    // -1 and 9 name no sound and drop out; 0 and 2 differ in rate as well but were not asked for.
    // Index 3 lies beyond the backup's three sounds.
    const auto some = compareSoundsWithBackup(bank, backups.path(u"ste"_s), {-1, 1, 3, 9});
    ASSERT_TRUE(some);
    ASSERT_EQ(some->size(), 2u);
    EXPECT_EQ((*some)[0].index, 1);
    // The backup's value comes first, then the bank's.
    EXPECT_EQ(differenceText((*some)[0]), u"rate 22050 -> 11025"_s);
    EXPECT_TRUE((*some)[1].missingFromBackup);
}

} // namespace
} // namespace sondrel
