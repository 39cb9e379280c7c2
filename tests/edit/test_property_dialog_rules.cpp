/*
 * Checks how text typed into the pitch, variation and loop point fields becomes a change or a
 * refusal, without opening a bank. The accept functions stand for pressing OK: they read the text,
 * round it and test its limits, and for pitch and variation they also store the mode and
 * percentage in a memory object. The preview functions take the same fields but fail with an empty
 * message when the text is not a number. OK tests limits that depend on a sound's rate or size
 * when one sound is selected; with several, it leaves them to the moment of writing.
 */
#include "edit/loop_rules.h"
#include "edit/pitch_rules.h"
#include "edit/variation_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// One byte a frame: every whole number is on a frame.
constexpr SampleFormat Mono8{8, 1};
// Two bytes make a frame here. The pitch tests pass this format.
constexpr SampleFormat Mono16{16, 1};

// An empty string stands for success and also for a failure without a message, so a test that must
// tell them apart has to check the result as well.
QString refusal(const auto &result) {
    return result.ok() ? QString() : result.failure().message;
}

// Halves go to the even number: 22050.5 gives 22,050 and 22051.5 gives 22,052. The rounded number
// is the one that must be positive, so 0.4 becomes 0 and is refused. Empty text and 99999999999
// share a message, since neither gives a 32-bit number.
TEST(PitchRules, AConstantIsRoundedAndMustBePositive) {
    const struct {
        QString text;
        int32_t rate;
        QString message;
    } cases[] = {
        {u"11025"_s, 11025, {}},
        {u"22050.5"_s, 22050, {}},
        {u"22051.5"_s, 22052, {}},
        {u"0"_s, 0, u"Invalid sample rate"_s},
        {u"-8000"_s, 0, u"Invalid sample rate"_s},
        {u"0.4"_s, 0, u"Invalid sample rate"_s},
        {u""_s, 0, u"The constant sample rate must be a number from -2147483648 to 2147483647."_s},
        {u"99999999999"_s, 0,
         u"The constant sample rate must be a number from -2147483648 to 2147483647."_s},
    };
    for (const auto &c : cases) {
        // A new memory for each case keeps one case from affecting the next.
        PropertyDialogMemory memory;
        const auto result = acceptPitch({true, c.text, u"100"_s, true}, memory, Mono16);
        EXPECT_EQ(refusal(result), c.message) << c.text.toStdString();
        if (result) {
            EXPECT_TRUE(result->constant);
            EXPECT_EQ(result->rate, c.rate);
        }
    }
}

// One memory goes through all four calls, so each step starts from what the earlier ones stored.
TEST(PitchRules, OkRemembersModePercentageAndTickEvenWhenTheRateIsRefused) {
    PropertyDialogMemory memory;
    auto result = acceptPitch({false, u"abc"_s, u"33.3"_s, false}, memory, Mono16);
    ASSERT_TRUE(result); // the constant field is not read in scale mode
    EXPECT_FALSE(result->constant);
    EXPECT_FLOAT_EQ(result->percent, 33.3f);
    EXPECT_FALSE(result->scaleVariation);
    EXPECT_FALSE(memory.ConstantMode);
    EXPECT_EQ(memory.ScalePercent, 33.3f);
    EXPECT_FALSE(memory.ScaleVariation);

    // A rate of 0 could not be played, but OK does not refuse it here. When the change is written,
    // each sound keeps its old rate and a note is made.
    result = acceptPitch({false, u"22050"_s, u"0"_s, true}, memory, Mono16);
    EXPECT_TRUE(result) << "a percentage of 0 is accepted";

    // Mode and tick are stored before the rate is tested. The percentage is still the 0 of the
    // previous call, not 150.
    result = acceptPitch({true, u"0"_s, u"150"_s, true}, memory, Mono16);
    EXPECT_EQ(refusal(result), u"Invalid sample rate"_s);
    EXPECT_TRUE(memory.ConstantMode);
    EXPECT_EQ(memory.ScalePercent, 0.0f) << "the constant mode does not read the percentage";
    EXPECT_TRUE(memory.ScaleVariation);

    // Text that is not a number changes nothing.
    const PropertyDialogMemory before = memory;
    // The memory now has both constant mode and the tick on, and this call passes both as off, so
    // storing them before the percentage is read would show.
    result = acceptPitch({false, u"1"_s, u"lots"_s, false}, memory, Mono16);
    EXPECT_EQ(refusal(result),
              u"The percentage must be a number from -2147483648 to 2147483647."_s);
    EXPECT_EQ(memory.ConstantMode, before.ConstantMode);
    EXPECT_EQ(memory.ScaleVariation, before.ScaleVariation);
}

// A preview works out the rate of one sound, so a percentage of 0, which OK accepts, is refused
// here. The mode decides which text is read, so "x" does no harm in scale mode. 3000000000 does
// not fit in 32 bits and is treated like text that is not a number.
TEST(PitchRules, PreviewRates) {
    const struct {
        PitchFields fields;
        int32_t rate;
        QString message; // empty with rate 0: silent
    } cases[] = {
        {{true, u"11025"_s, u"100"_s}, 11025, {}},
        {{false, u"x"_s, u"50"_s}, 11026, {}}, // 50 % of 22,051
        {{true, u"0"_s, u"100"_s}, 0, u"Invalid sample rate"_s},
        {{false, u"1"_s, u"0"_s}, 0, u"Invalid sample rate"_s},
        {{true, u"fast"_s, u"100"_s}, 0, {}},
        {{true, u"3000000000"_s, u"100"_s}, 0, {}},
    };
    for (const auto &c : cases) {
        const auto result = pitchPreviewRate(c.fields, 22051, Mono16);
        // A refused result has no value to read, so 0 takes its place.
        EXPECT_EQ(result.ok() ? *result : 0, c.rate);
        EXPECT_EQ(refusal(result), c.message);
    }
}

// A range must stay below the rate of 22,050, so 22,049 passes and 22,050 does not. In scale mode
// the product is tested: 2,205 % of 1,000 is 22,050 and is refused as well.
TEST(VariationRules, OkTestsTheRangeOfOneSoundAgainstItsRate) {
    // A target holds the number of selected sounds, then a rate and a range.
    const VariationTarget one{1, 22050, 1000};
    const VariationTarget several{3, 22050, 1000};
    // In scale mode a constant of -5 is not refused, and the accepted change carries a range of 1
    // in its place.
    const struct {
        VariationFields fields;
        VariationTarget target;
        QString message;
        int32_t range;
    } cases[] = {
        {{true, u"22049"_s, u"100"_s}, one, {}, 22049},
        {{true, u"22050"_s, u"100"_s}, one, u"Pitch variation range is too large for sound"_s, 0},
        {{true, u"22050"_s, u"100"_s}, several, {}, 22050},
        {{true, u"-1"_s, u"100"_s}, one, u"Invalid pitch variation range"_s, 0},
        {{false, u"-5"_s, u"2205"_s}, one, u"Pitch variation range is too large for sound"_s, 0},
        {{false, u"-5"_s, u"2300"_s}, several, {}, 1}, // each sound is tested when written
        {{true, u"lots"_s, u"100"_s},
         one,
         u"The constant pitch variation range must be a number from -2147483648 to 2147483647."_s,
         0},
    };
    for (const auto &c : cases) {
        PropertyDialogMemory memory;
        const auto result = acceptVariation(c.fields, c.target, memory);
        EXPECT_EQ(refusal(result), c.message) << c.fields.constantText.toStdString();
        if (result) {
            EXPECT_EQ(result->range, c.range);
        }
    }
}

TEST(VariationRules, OkInScaleModeRemembersThePercentage) {
    PropertyDialogMemory memory;
    // 150 % of 1,000 is 1,500, which is below the rate, and the negative constant plays no part in
    // this mode.
    const auto result = acceptVariation({false, u"-7"_s, u"150"_s}, {1, 22050, 1000}, memory);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->constant);
    EXPECT_EQ(result->percent, 150.0f);
    EXPECT_FALSE(memory.ConstantMode);
    EXPECT_EQ(memory.ScalePercent, 150.0f);

    // A refused negative constant has already set the mode.
    EXPECT_EQ(refusal(acceptVariation({true, u"-7"_s, u"150"_s}, {1, 22050, 1000}, memory)),
              u"Invalid pitch variation range"_s);
    EXPECT_TRUE(memory.ConstantMode);
}

// The range is subtracted for the lowest offset and added for the highest, and the mean is 0. In
// scale mode the range is worked out first: 50 % of 1,000 is 500.
TEST(VariationRules, PreviewOffsets) {
    const VariationTarget target{1, 22050, 1000};
    const VariationFields range1000{true, u"1000"_s, u"100"_s};
    EXPECT_EQ(*variationPreviewOffset(range1000, target, VariationPreview::Lowest), -1000);
    EXPECT_EQ(*variationPreviewOffset(range1000, target, VariationPreview::Mean), 0);
    EXPECT_EQ(*variationPreviewOffset(range1000, target, VariationPreview::Highest), 1000);
    EXPECT_EQ(*variationPreviewOffset({false, u"0"_s, u"50"_s}, target, VariationPreview::Highest),
              500);

    // The constant field is tested in both modes.
    for (bool constant : {true, false})
        EXPECT_EQ(refusal(variationPreviewOffset({constant, u"-1"_s, u"50"_s}, target,
                                                 VariationPreview::Mean)),
                  u"Invalid pitch variation range"_s);
    // A range equal to the rate is refused because its lowest offset would bring the rate down to
    // 0.
    EXPECT_EQ(refusal(variationPreviewOffset({true, u"22050"_s, u"50"_s}, target,
                                             VariationPreview::Lowest)),
              u"Pitch variation range is too large for sound"_s);
    const auto silent =
        variationPreviewOffset({false, u"0"_s, u"loud"_s}, target, VariationPreview::Mean);
    EXPECT_FALSE(silent);
    EXPECT_TRUE(refusal(silent).isEmpty());
}

// The size of 10,000 is a limit for a single selected sound, so 10,001 passes when two are
// selected. The order of the points is still tested then: 500 with 499 is refused.
TEST(LoopRules, OkTestsInTheirOrder) {
    // The flag between the two texts sets the end to -1, and the end text is then not read, so
    // even "junk" passes. Refused cases leave the expected change empty because it is not
    // compared.
    const struct {
        LoopFields fields;
        int selected;
        QString message;
        LoopChange change;
    } cases[] = {
        {{u"0"_s, true, u"0"_s}, 1, {}, {0, -1}},
        {{u"10000"_s, false, u"10000"_s}, 1, {}, {10000, 10000}}, // both equal to the size
        {{u"10001"_s, true, u"0"_s}, 1, u"Loop start point is too large for sound"_s, {}},
        {{u"10001"_s, true, u"0"_s}, 2, {}, {10001, -1}},
        {{u"0"_s, false, u"10001"_s}, 1, u"Loop end point is too large for sound"_s, {}},
        {{u"0"_s, false, u"10001"_s}, 2, {}, {0, 10001}},
        {{u"-1"_s, true, u"0"_s}, 1, u"Invalid loop start point"_s, {}},
        {{u"0"_s, true, u"-5"_s}, 1, {}, {0, -1}}, // the end field is not used
        {{u"0"_s, true, u"junk"_s}, 1, {}, {0, -1}},
        {{u"0"_s, false, u"-5"_s}, 1, u"Invalid loop end point"_s, {}},
        {{u"500"_s, false, u"499"_s},
         2,
         u"Loop end point cannot be less than loop start point"_s,
         {}},
        {{u"1000.5"_s, false, u"2001.5"_s}, 1, {}, {1000, 2002}},
        {{u""_s, true, u"0"_s},
         1,
         u"The loop start point must be a number from -2147483648 to 2147483647."_s,
         {}},
        {{u"0"_s, false, u"9e99"_s},
         1,
         u"The loop end point must be a number from -2147483648 to 2147483647."_s,
         {}},
    };
    for (const auto &c : cases) {
        const auto result = acceptLoopPoints(c.fields, c.selected, 10000, Mono8);
        EXPECT_EQ(refusal(result), c.message) << c.fields.startText.toStdString();
        if (result) {
            EXPECT_EQ(result->start, c.change.start);
            EXPECT_EQ(result->end, c.change.end);
        }
    }
}

TEST(LoopRules, PreviewPoints) {
    auto points = loopPreviewPoints({u"1000"_s, true, u"0"_s}, 10000, Mono8);
    ASSERT_TRUE(points);
    EXPECT_EQ(points->start, 1000);
    EXPECT_EQ(points->end, -1);
    points = loopPreviewPoints({u"1000"_s, false, u"3000"_s}, 10000, Mono8);
    ASSERT_TRUE(points);
    EXPECT_EQ(points->end, 3000);

    // -0.2 would round to 0, so the sign has to be tested before rounding for this to be refused.
    EXPECT_EQ(refusal(loopPreviewPoints({u"-0.2"_s, true, u"0"_s}, 10000, Mono8)),
              u"Invalid loop start point"_s);
    EXPECT_EQ(refusal(loopPreviewPoints({u"10001"_s, true, u"0"_s}, 10000, Mono8)),
              u"Loop start point is too large for sound"_s);
    EXPECT_EQ(refusal(loopPreviewPoints({u"10"_s, false, u"9"_s}, 10000, Mono8)),
              u"Loop end point cannot be less than loop start point"_s);
    EXPECT_EQ(refusal(loopPreviewPoints({u"10"_s, false, u"10001"_s}, 10000, Mono8)),
              u"Loop end point is too large for sound"_s);
    // OK would name the field and its limits for such text, while the preview fails without a
    // message.
    const auto silent = loopPreviewPoints({u"start"_s, true, u"0"_s}, 10000, Mono8);
    EXPECT_FALSE(silent);
    EXPECT_TRUE(refusal(silent).isEmpty());
}

// The answers follow the records: GTA has neither field, GTA3 has loop points but no range, and
// GTA2 has both.
TEST(PropertyRules, GamesWithoutTheFieldsAreRefused) {
    EXPECT_TRUE(variationAllowed(GameKind::Gta2));
    EXPECT_FALSE(variationAllowed(GameKind::Gta));
    EXPECT_FALSE(variationAllowed(GameKind::Gta3));
    EXPECT_TRUE(loopPointsAllowed(GameKind::Gta2));
    EXPECT_TRUE(loopPointsAllowed(GameKind::Gta3));
    EXPECT_FALSE(loopPointsAllowed(GameKind::Gta));
}

} // namespace
