/*
 * Puts banks, given as lists of records, through the game limits and compares the breaches found.
 * The title decides the game, the records are encoded in that game's layout and cut up again, and
 * limitsBroken gets them together with the end of the sound data. The last test compares the
 * breaches before and after a change and checks the question built from the difference.
 */
#include "bank/game_limits.h"

#include "support/limit_cases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The step is the record size of the same kind that encoded the bytes; another kind would cut
// records in the wrong places.
std::vector<SdtRecord> recordsOf(GameKind kind, const std::vector<TestRecord> &records) {
    const QByteArray bytes = encodeRecords(kind, records);
    const int size = RecordSizeOf(kind);
    std::vector<SdtRecord> split;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        split.push_back(bytes.mid(at, size));
    return split;
}

// Takes the furthest end, not the sum of lengths, so gaps and record order do not matter. Widening
// the offset first keeps the addition from overflowing 32 bits.
qint64 endOf(const std::vector<TestRecord> &records) {
    qint64 end = 0;
    for (const TestRecord &r : records)
        end = std::max<qint64>(end, qint64(r.offset) + r.length);
    return end;
}

std::vector<LimitBreach> breachesOf(const QString &title, const std::vector<TestRecord> &records) {
    const GameKind kind = GameKindOf(title);
    const std::vector<SdtRecord> encoded = recordsOf(kind, records);
    return limitsBroken({kind, title, encoded, endOf(records)}, NumberFormat(QLocale::c()));
}

TEST(GameLimits, EachLimitIsMetJustInsideAndBrokenJustOutsideWithItsSentence) {
    for (const LimitCase &c : limitCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(breachesOf(c.title, c.inside).empty());
        const auto outside = breachesOf(c.title, c.outside);
        ASSERT_EQ(outside.size(), 1u);
        EXPECT_EQ(outside[0].sentence(), c.sentence);
        EXPECT_EQ(outside[0].index, c.index);
    }
}

TEST(GameLimits, BanksWithoutLimitsAndEightBitSoundsBreakNothing) {
    // Odd lengths of 8-bit sounds, a large non-level GTA bank, GTA2's 8-bit sounds 70 to 137.
    EXPECT_TRUE(breachesOf(u"misbrief.sdt"_s, backToBack({2'000'001})).empty());
    // Lengths 3 and 5 go to the first and last 8-bit sounds, indices 69 and 136. Later offsets
    // must then be laid again: index 70 moves from 140 to 141.
    auto gta2 = sounds(137, 2);
    gta2[69].length = 3;
    gta2[136].length = 5;
    for (int i = 70; i < 137; ++i)
        gta2[i].offset = gta2[i - 1].offset + gta2[i - 1].length;
    EXPECT_TRUE(breachesOf(u"wil.sdt"_s, gta2).empty());
}

TEST(GameLimits, OnlyBreachesNewToTheChangeAreAskedAboutInOneQuestion) {
    const auto over = breachesOf(u"wil.sdt"_s, backToBack({6'100'002}));
    const auto further = breachesOf(u"wil.sdt"_s, backToBack({6'234'000, 3}));
    // Growing further over the limit asks nothing more; the new odd sound is asked about.
    const auto added = newBreaches(over, further);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].index, 1);

    // With nothing broken before, both breaches count as new. The total is 6,234,000 + 3, and
    // index 1 is shown as sound 2.
    const auto fromInside = newBreaches({}, further);
    EXPECT_EQ(limitQuestion(fromInside),
              u"This change makes 'wil.raw' 6,234,003 bytes, 134,003 bytes over GTA2's limit of "
              u"6,100,000 bytes: the game will load no sounds from it; sound 2 3 bytes long, an "
              u"odd number for a sound of 2-byte samples: the game plays noise. Change it "
              u"anyway?"_s);
}

} // namespace

} // namespace sondrel
