/*
 * Checks the texts chosen for sizing columns against a brute-force pass over the cells. The first
 * test writes generated banks for three games, reads them back through readBank and compares
 * lengths, because several cells can tie for the longest. The second uses two small records and
 * pins the exact texts.
 */
#include "bank/column_widths.h"

#include "bank/bank_reader.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// Gives 0 for an empty list, so a hidden column without candidates compares equal to one whose
// cells are empty strings.
qsizetype longest(const QStringList &texts) {
    qsizetype length = 0;
    for (const QString &text : texts)
        length = std::max(length, text.size());
    return length;
}

TEST(widestCellTexts, NameTheLongestCellOfEveryShownColumn) {
    std::mt19937 random(7);
    BankFolder folder;
    for (const auto &[name, kind] :
         {std::pair{u"bil.sdt"_s, GameKind::Gta2}, std::pair{u"sfx.sdt"_s, GameKind::Gta3},
          std::pair{u"level000.sdt"_s, GameKind::Gta}}) {
        std::vector<TestRecord> bankRecords;
        int32_t offset = 0;
        for (int i = 0; i < 500; ++i) {
            // A length can be 0, so the loop points below are taken modulo length + 1, which
            // avoids dividing by zero and lets a point lie at the very end. 500 lengths below
            // 200,000 keep the offset under 100 million, well inside int32_t.
            const int32_t length = int32_t(random() % 200000);
            bankRecords.push_back({offset, length, int32_t(8000 + random() % 40000),
                                   int32_t(random() % 3000), int32_t(random() % (length + 1)),
                                   random() % 4 == 0 ? -1 : int32_t(random() % (length + 1))});
            offset += length;
        }
        const auto read = readBank(folder.writeBank(name, bankRecords), folder.folder());
        ASSERT_TRUE(read.ok()) << read.failure().message.toStdString();
        const SoundBank &bank = *read;
        const NumberFormat format;
        const auto widest = widestCellTexts(bank, format);
        EXPECT_TRUE(widest[0].isEmpty());
        for (int c = 1; c < ColumnCount; ++c) {
            const auto column = static_cast<Column>(c);
            QStringList all;
            for (int i = 0; i < bank.count(); ++i)
                all.append(cellText(bank, i, column, format));
            EXPECT_EQ(longest(widest[c]), longest(all)) << name.toStdString() << " column " << c;
            EXPECT_EQ(widest[c].isEmpty(), !isColumnShown(kind, column));
        }
    }
}

// A loop end of -1 is shown in words, so the largest number alone does not settle the widest cell:
// both texts are returned as candidates.
TEST(widestCellTexts, EndOfSoundCompetesWithTheLargestLoopEnd) {
    BankFolder folder;
    const auto read =
        readBank(folder.writeBank(u"ste.sdt"_s, {{0, 10, 22050, 0, 0, -1}, {10, 5, 8000, 0, 0, 3}}),
                 folder.folder());
    ASSERT_TRUE(read.ok());
    const auto widest = widestCellTexts(*read, NumberFormat(QLocale::c()));
    EXPECT_EQ(widest[int(Column::LoopEnd)], (QStringList{u"end of sound"_s, u"3 bytes"_s}));
    EXPECT_EQ(widest[int(Column::Index)], (QStringList{u"1"_s, u"2"_s}));
}

} // namespace
