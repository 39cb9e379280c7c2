/*
 * Tests the conversion between 32-bit numbers and little-endian record fields of one to four
 * bytes. A field filled with FF stands for -1 at whatever width, so the largest plain value of a
 * narrow field is one less than its bytes could hold. Both directions return a result that can
 * fail.
 */
#include "bank/record_fields.h"

#include <gtest/gtest.h>

namespace sondrel {

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int v : values)
        result.append(static_cast<char>(v));
    return result;
}

// The first row is 0x44 + 0xAC * 256 = 68 + 44032 = 44100. Empty input also decodes to -1, and FE
// 00 shows that a single FF-like byte is not enough.
TEST(BytesToLong, DecodesLittleEndianAndAllFFAsMinusOne) {
    const struct {
        QByteArray input;
        int32_t expected;
    } cases[] = {
        {bytes({0x44, 0xAC, 0x00, 0x00}), 44100},
        {bytes({0x00, 0x00, 0x01, 0x00}), 65536},
        {bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1},
        {bytes({0xFF, 0xFF}), -1},
        {bytes({0xFF}), -1},
        {QByteArray(), -1},
        {bytes({0xFF, 0xFF, 0xFF, 0x7F}), 2147483647},
        {bytes({0xFE, 0x00}), 254},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BytesToLong(c.input).value(), c.expected) << c.input.toHex().constData();
}

// The inputs are 4294967294 and 2147483648; they must fail and not wrap round to negative numbers.
TEST(BytesToLong, RefusesValuesAboveTheSignedRange) {
    for (const QByteArray &tooLarge :
         {bytes({0xFE, 0xFF, 0xFF, 0xFF}), bytes({0x00, 0x00, 0x00, 0x80})}) {
        const ResultOf<int32_t> decoded = BytesToLong(tooLarge);
        ASSERT_FALSE(decoded.ok()) << tooLarge.toHex().constData();
        EXPECT_EQ(decoded.failure().kind, FailureKind::Invalid);
    }
}

TEST(LongToBytes, EncodesTheLowBytesOfTheWidth) {
    EXPECT_EQ(LongToBytes(44100, 4).value(), bytes({0x44, 0xAC, 0x00, 0x00}));
    EXPECT_EQ(LongToBytes(-1, 2).value(), bytes({0xFF, 0xFF}));
    EXPECT_EQ(LongToBytes(1, 2).value(), bytes({0x01, 0x00}));
    EXPECT_EQ(LongToBytes(0, 4).value(), bytes({0, 0, 0, 0}));
    // 70000 is 0x11170; two bytes keep 0x1170, stored low byte first.
    EXPECT_EQ(LongToBytes(70000, 2).value(), bytes({0x70, 0x11}));
    EXPECT_FALSE(LongToBytes(-2, 4).ok()); // nothing is produced
}

TEST(LongToBytes, IsTheInverseOfBytesToLong) {
    for (int16_t width = 1; width <= 4; ++width) {
        // The top is 254 for one byte and 65534 for two, because the next value is all FF and
        // reads back as -1. Four bytes stop at INT32_MAX.
        const int64_t top = std::min<int64_t>((int64_t(1) << (8 * width)) - 2, INT32_MAX);
        // Every value for the narrow widths; a spread of values for the wide ones.
        const int64_t step = width <= 2 ? 1 : top / 100003;
        for (int64_t v = 0; v <= top; v += step)
            ASSERT_EQ(BytesToLong(LongToBytes(int32_t(v), width).value()).value(), v) << width;
        // The stepped loop can jump over the top value, so it is checked separately.
        EXPECT_EQ(BytesToLong(LongToBytes(int32_t(top), width).value()).value(), top);
        EXPECT_EQ(BytesToLong(LongToBytes(-1, width).value()).value(), -1);
    }
}

} // namespace

} // namespace sondrel
