/*
 * Checks the rules that take or refuse a sound's rate, pitch variation range and loop points, and
 * those that adjust a record when its sound has changed. The checks return a Result, which a table
 * compares as text, with an empty text for a value taken. The sample format matters through the
 * bytes of one frame: 1 for 8-bit mono, 2 for 16-bit mono and 4 for 16-bit stereo. The last test
 * works on a raw record instead, writing and reading its fields around keepWithinSound.
 */
#include "bank/record_rules.h"
#include "support/scoped_globals.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

constexpr SampleFormat Mono8{8, 1};
constexpr SampleFormat Mono16{16, 1};
constexpr SampleFormat Stereo16{16, 2};

// The refusal's text, or nothing when the value is taken.
QString refusalOf(const Result &result) {
    return result ? QString() : result.failure().message;
}

struct RuleCase {
    const char *name;
    // Holds the finished result: the check runs while the table is being built, not in the loop.
    Result outcome;
    QString refusal; // empty: taken
};

TEST(RecordRules, EachRuleTakesTheValueJustInsideAndRefusesTheOneJustOutside) {
    // Must come before the table, since the checks run in its initialisers and their messages
    // group digits by the locale.
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // The highest rate keeps rate times frame bytes within 2,147,483,647: divided by 2 that gives
    // 1,073,741,823 and by 4 it gives 536,870,911. A point inside a frame is refused with its
    // neighbours, so 1,001 offers 1,000 or 1,004 in stereo. For an end of 9,999 in 9,999 bytes
    // only 9,998 is offered, as 10,000 lies past the sound. Where the rate or length is nullopt,
    // the upper limit is not applied, but a negative value is still refused.
    const RuleCase cases[] = {
        {"rate 1", checkRate(1, Mono16), {}},
        {"rate 0", checkRate(0, Mono16), u"Invalid sample rate"_s},
        {"16-bit mono at its highest", checkRate(1073741823, Mono16), {}},
        {"16-bit mono above", checkRate(1073741824, Mono16),
         u"The sample rate must be at most 1,073,741,823 Hz for a 16-bit mono sound."_s},
        {"16-bit stereo above", checkRate(536870912, Stereo16),
         u"The sample rate must be at most 536,870,911 Hz for a 16-bit stereo sound."_s},
        {"8-bit mono at 32 bits", checkRate(2147483647, Mono8), {}},
        {"range below the rate", checkVariation(22049, 22050), {}},
        {"range at the rate", checkVariation(22050, 22050),
         u"Pitch variation range is too large for sound"_s},
        {"range 0", checkVariation(0, std::nullopt), {}},
        {"range below 0", checkVariation(-1, std::nullopt), u"Invalid pitch variation range"_s},
        {"start at the length", checkLoopStart(10000, 10000, Mono16), {}},
        {"start beyond", checkLoopStart(10002, 10000, Mono16),
         u"Loop start point is too large for sound"_s},
        {"start unknown length", checkLoopStart(10002, std::nullopt, Mono16), {}},
        {"start below 0", checkLoopStart(-1, 10000, Mono16), u"Invalid loop start point"_s},
        {"start on an odd byte", checkLoopStart(1001, 10000, Mono16),
         u"The loop start must be a multiple of 2 bytes (1,000 or 1,002)."_s},
        {"start inside a stereo frame", checkLoopStart(1001, 10000, Stereo16),
         u"The loop start must be a multiple of 4 bytes (1,000 or 1,004)."_s},
        {"odd start of 8-bit", checkLoopStart(1001, 10000, Mono8), {}},
        {"end at the length", checkLoopEnd(10000, 0, 10000, Mono16), {}},
        {"end beyond", checkLoopEnd(10002, 0, 10000, Mono16),
         u"Loop end point is too large for sound"_s},
        {"end at the start", checkLoopEnd(500, 500, 10000, Mono16), {}},
        {"end before the start", checkLoopEnd(498, 500, 10000, Mono16),
         u"Loop end point cannot be less than loop start point"_s},
        {"end below 0", checkLoopEnd(-1, 0, 10000, Mono16), u"Invalid loop end point"_s},
        // An odd sound's last byte is no frame to loop to.
        {"odd end at an odd length", checkLoopEnd(9999, 0, 9999, Mono16),
         u"The loop end must be a multiple of 2 bytes (9,998)."_s},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A taken value gives a null QString, which Qt compares as equal to the empty text in the
        // table.
        EXPECT_EQ(refusalOf(c.outcome), c.refusal);
        if (!c.outcome) {
            EXPECT_EQ(c.outcome.failure().icon, MessageIcon::Exclamation);
        }
    }
}

TEST(RecordRules, ImportsTakeWholeFramesOnly) {
    // Rounds down to the frame: 7 bytes hold three 2-byte frames, which is 6, and 10 bytes hold
    // two 4-byte frames, which is 8.
    EXPECT_EQ(wholeFrames(7, Mono16), 6);
    EXPECT_EQ(wholeFrames(10, Stereo16), 8);
    EXPECT_EQ(wholeFrames(7, Mono8), 7);
    EXPECT_EQ(wholeFrames(0, Stereo16), 0);
}

TEST(RecordRules, AChangedSoundKeepsOnlyTheValuesThatStillFit) {
    // GTA2 records: offset, length, rate, range, loop start, loop end.
    SdtRecord record(QByteArray(24, '\0'));
    // ASSERT_TRUE needs a function that returns void, which this lambda does. A failure leaves the
    // lambda, not the whole test.
    const auto set = [&](RecordField field, int32_t value) {
        ASSERT_TRUE(writeField(record, GameKind::Gta2, field, value));
    };
    const auto get = [&](RecordField field) { return readField(record, GameKind::Gta2, field); };
    set(RecordField::Length, 1000);
    set(RecordField::SampleRate, 8000);
    set(RecordField::VariationRange, 8000);
    set(RecordField::LoopStart, 1000);
    set(RecordField::LoopEnd, 1001);
    // The range of 8,000 is not below the rate of 8,000 and goes to 0. The loop end of 1,001 is
    // past the 1,000 bytes and goes to -1, the end of the sound.
    keepWithinSound(record, GameKind::Gta2);
    EXPECT_EQ(get(RecordField::VariationRange), 0);
    EXPECT_EQ(get(RecordField::LoopStart), 1000) << "a point at the length stays";
    EXPECT_EQ(get(RecordField::LoopEnd), -1);

    set(RecordField::VariationRange, 7999);
    set(RecordField::LoopStart, 1001);
    // One less than the rate now fits and stays, while a loop start one byte past the length falls
    // back to 0.
    keepWithinSound(record, GameKind::Gta2);
    EXPECT_EQ(get(RecordField::VariationRange), 7999);
    EXPECT_EQ(get(RecordField::LoopStart), 0);
    EXPECT_EQ(get(RecordField::LoopEnd), -1) << "the end of the sound always fits";
}

} // namespace
