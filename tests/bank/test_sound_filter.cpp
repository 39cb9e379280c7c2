#include "bank/sound_filter.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

class SoundFilterTest : public testing::Test {
protected:
    SoundFilterTest() {
        std::vector<TestRecord> records = backToBack({100, 22050, 300, 400});
        records[0].sampleRate = 11025;
        records[1].sampleRate = 8000;
        records[2].sampleRate = 22050;
        records[3].sampleRate = 44100;
        bank = openBankOrFail(folder.writeBank(u"ste.sdt"_s, records), folder.folder());
        bank.descriptions = {u"Car Door"_s, u"Café crème"_s, u"ÉCOLE bell"_s, u"Door changed"_s};
    }

    // The sound numbers (from 1) the text keeps, with sound 2 differing from the backup.
    std::vector<int> kept(const QString &text) {
        std::vector<int> rows(bank.count());
        std::iota(rows.begin(), rows.end(), 0);
        std::vector<int> numbers;
        for (const int index : filteredRows(bank, rows, SoundFilter(text, english), folded,
                                            [](int index) { return index == 1; }))
            numbers.push_back(index + 1);
        return numbers;
    }

    const QLocale english{QLocale::English, QLocale::UnitedStates};
    BankFolder folder;
    SoundBank bank;
    FoldedDescriptions folded;
};

TEST_F(SoundFilterTest, KeepsTheSoundsEveryWordFits) {
    const struct {
        const char *text;
        std::vector<int> expected;
    } cases[] = {
        {"", {1, 2, 3, 4}},
        {"   ", {1, 2, 3, 4}},
        {"door", {1, 4}},
        {"DOOR car", {1}},
        {"door bell", {}},
        {"oor", {1, 4}},
        {"cafe", {2}},  // accents ignored in the text
        {"CRÈME", {2}}, // and in what is typed
        {"ecole", {3}},
        {"ﬁ", {}},          // a ligature decomposes to letters no description holds
        {"3", {3}},         // the sound's number
        {"22050", {2, 3}},  // the size of sound 2, the rate of sound 3
        {"22,050", {2, 3}}, // as the list writes it
        {"11025", {1}},
        {"400", {4}},
        {"5", {}},
        {"-1", {}},
        {"changed", {2, 4}}, // sound 2 differs; sound 4 says so in its name
        {"changed door", {4}},
        {"Changed café", {2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kept(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(SoundFilterTest, FoldsOnlyTheDescriptionsThatChanged) {
    EXPECT_EQ(kept(u"door"_s), (std::vector<int>{1, 4}));
    bank.descriptions[2] = u"Back door"_s;
    EXPECT_EQ(kept(u"door"_s), (std::vector<int>{1, 3, 4}));
    bank.descriptions.removeLast();
    bank.records.pop_back();
    EXPECT_EQ(kept(u"door"_s), (std::vector<int>{1, 3}));
    EXPECT_TRUE(SoundFilter(u"a changed"_s).usesChanged());
    EXPECT_FALSE(SoundFilter(u"unchanged"_s).usesChanged());
}

TEST(SearchFolded, DropsMarksAndCase) {
    EXPECT_EQ(searchFolded(u"Ångström Ça"), u"angstrom ca"_s);
    EXPECT_EQ(searchFolded(u"ＦＵＬＬ"), u"full"_s); // compatibility forms
}

} // namespace
} // namespace sondrel
