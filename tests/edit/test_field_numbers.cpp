/*
 * Checks the arithmetic and text handling of number fields: rounding, scaling by a percentage,
 * reading whole numbers, showing percentages and stepping a spinner. Tables pair inputs with
 * expected results, and a failing case prints its input.
 */
#include "edit/field_numbers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

TEST(FieldNumbers, RoundHalvesToTheEvenNeighbour) {
    // Only exact halves go to the even side: 2.4999 gives 2 and 2.5001 gives 3. A result of minus
    // zero for -0.5 would pass as well, since it compares equal to 0.
    const struct {
        double value;
        double rounded;
    } cases[] = {{22050.5, 22050}, {22051.5, 22052}, {11025.5, 11026}, {11024.5, 11024},
                 {0.5, 0},         {1.5, 2},         {-0.5, 0},        {-1.5, -2},
                 {-2.5, -2},       {2.4999, 2},      {2.5001, 3},      {7.0, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(FieldNumbers, ScalingRoundsTheDoubleProduct) {
    const struct {
        double percent;
        int32_t value;
        double scaled;
    } cases[] = {
        {50, 22051, 11026}, // 11,025.5 goes to even
        {50, 22049, 11024}, // 11,024.5 goes to even
        {150, 22050, 33075},          {0, 22050, 0}, {100, 1000, 1000}, {-10, 1000, -100},
        {double(33.3f), 22050, 7343}, // the stored float 33.2999992 times 220.5
    };
    for (const auto &c : cases)
        EXPECT_EQ(scaled(c.percent, c.value), c.scaled) << c.percent << " of " << c.value;
}

TEST(FieldNumbers, WholeNumberFieldsRefuseTextAndNumbersBeyond32Bits) {
    const struct {
        QString text;
        std::optional<int32_t> value;
    } cases[] = {
        {u"22050"_s, 22050},
        {u" 11025 "_s, 11025},
        {u"22050.5"_s, 22050},
        {u"-3"_s, -3},
        {u"1e3"_s, 1000},
        {u"2147483647"_s, INT32_MAX},
        {u"-2147483648"_s, INT32_MIN},
        {u"2147483648"_s, {}},
        {u"-2147483649"_s, {}},
        {u""_s, {}},
        {u"abc"_s, {}},
        {u"12abc"_s, {}},
        {u"inf"_s, {}},
        {u"nan"_s, {}},
    };
    for (const auto &c : cases) {
        const ResultOf<int32_t> result = wholeNumberField(c.text, u"loop start point"_s);
        // Must stop the test on a mismatch, as the lines below read the value or the failure this
        // check has established.
        ASSERT_EQ(result.ok(), c.value.has_value()) << c.text.toStdString();
        if (c.value)
            EXPECT_EQ(*result, *c.value);
        else
            EXPECT_EQ(result.failure().message,
                      u"The loop start point must be a number from -2147483648 to 2147483647."_s);
    }
}

TEST(FieldNumbers, PercentagesShowInTheirShortestForm) {
    EXPECT_EQ(percentText(100), u"100"_s);
    // Widened to double, 33.3f is about 33.2999992; the text must be the shortest that stands for
    // the float.
    EXPECT_EQ(percentText(33.3f), u"33.3"_s);
    EXPECT_EQ(percentText(12.5f), u"12.5"_s);
    EXPECT_EQ(percentText(0), u"0"_s);
    EXPECT_EQ(percentText(-20), u"-20"_s);
}

TEST(FieldNumbers, SpinnersStepFromTheTypedNumberWithinTheirRange) {
    // Typed text is brought into the range before the step: 90000 becomes 44100 and one step down
    // gives 43100, where stepping first would give 44100. The result is limited again, so 4500
    // less 1000 stops at 4000.
    const struct {
        QString text;
        int32_t last;
        int steps;
        int32_t expected;
    } cases[] = {
        {u"22050"_s, 22050, 1, 23050}, {u"11025"_s, 22050, -1, 10025}, // picks up typed text
        {u"44000"_s, 0, 1, 44100},     {u"4500"_s, 0, -1, 4000},       // stays within the range
        {u"90000"_s, 0, -1, 43100},    {u"letters"_s, 8000, 1, 9000},  // else its last value
    };
    for (const auto &c : cases)
        EXPECT_EQ(steppedValue(c.text, c.last, c.steps, 1000, 4000, 44100), c.expected)
            << c.text.toStdString();
}

} // namespace
