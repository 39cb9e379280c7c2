/*
 * Sorts the rows of small banks and compares the resulting index order. A bank is written to a
 * temporary folder and opened, then sortedRows gets it with a starting list of rows, a column and
 * a direction. It returns a new order of those rows, and rows that compare equal keep the order in
 * which they were given.
 */
#include "bank/row_order.h"

#include "bank/bank_reader.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class RowOrder : public testing::Test {
protected:
    SoundBank open(const QString &name, const std::vector<TestRecord> &records) {
        return openBankOrFail(folder.writeBank(name, records), folder.folder());
    }
    // Row i starts at position i, so the expected lists can be read directly as sound indices.
    static std::vector<int> indexOrder(const SoundBank &bank) {
        std::vector<int> rows(bank.count());
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    BankFolder folder;
};

// Sorted as text, "900 bytes" would come after "2,000,000 bytes"; by value it comes first.
// Descending order is not the ascending one reversed: rows 1 and 4, both 900 bytes, stay 1 before
// 4.
TEST_F(RowOrder, SortsNumericColumnsByValueInBothDirections) {
    std::vector<TestRecord> records = backToBack({1200, 900, 10000000, 2000000, 900});
    records[0].loopEnd = 500;
    records[2].loopEnd = 7;
    records[0].sampleRate = 8000;
    records[3].variationRange = 50;
    const SoundBank bank = open(u"bil.sdt"_s, records);
    const auto rows = indexOrder(bank);

    const struct {
        Column column;
        bool ascending;
        std::vector<int> expected;
    } cases[] = {
        {Column::Size, true, {1, 4, 0, 3, 2}},
        {Column::Size, false, {2, 3, 0, 1, 4}}, // equal sizes keep their order
        {Column::SampleRate, true, {0, 1, 2, 3, 4}},
        {Column::Variation, false, {3, 0, 1, 2, 4}},
        {Column::LoopEnd, true, {1, 3, 4, 2, 0}}, // end of sound (-1) first
        {Column::Index, false, {4, 3, 2, 1, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sortedRows(bank, rows, c.column, c.ascending), c.expected) << int(c.column);
}

TEST_F(RowOrder, SortsGta2BitsAndDescriptionsSensibly) {
    const SoundBank bank = open(u"ste.sdt"_s, backToBack(std::vector<int32_t>(140, 1)));
    const auto byBits = sortedRows(bank, indexOrder(bank), Column::Bits, true);
    EXPECT_EQ(byBits.front(), 69); // the 8-bit sounds first, in index order
    // Indices 69 to 136 are 68 sounds, filling positions 0 to 67, so the first 16-bit sound
    // follows at 68.
    EXPECT_EQ(byBits[67], 136);
    EXPECT_EQ(byBits[68], 0);

    // Default descriptions: numbers inside names sort by value.
    const auto byName = sortedRows(bank, indexOrder(bank), Column::Description, true);
    EXPECT_EQ(byName[0], 0);
    // By plain text "Sound 10" would come straight after "Sound 1"; by number "Sound 2" does.
    EXPECT_EQ(byName[1], 1);
    EXPECT_EQ(byName[9], 9);

    folder.write(u"ste.sdf"_s, "beta\nAlpha\nalpha\n");
    // The bank has to be opened again because the first one was read before this description file
    // existed.
    const SoundBank named = openBankOrFail(folder.path(u"ste.sdt"_s), folder.folder());
    // Passes just the three rows named in the file; the result holds those rows and no others.
    const auto sorted = sortedRows(named, {0, 1, 2}, Column::Description, true);
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 0}));
}

} // namespace

} // namespace sondrel
