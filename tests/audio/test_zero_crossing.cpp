#include "audio/zero_crossing.h"

#include <gtest/gtest.h>

#include <vector>

namespace sondrel {

namespace {

SoundSamples sixteenBit(const std::vector<int16_t> &values, int channels = 1, int32_t rate = 1000) {
    SoundSamples samples;
    samples.format = {16, channels};
    samples.sampleRate = rate;
    for (const int16_t value : values) {
        samples.bytes.append(static_cast<char>(value & 0xFF));
        samples.bytes.append(static_cast<char>((value >> 8) & 0xFF));
    }
    return samples;
}

constexpr auto Rising = CrossingDirection::Rising;
constexpr auto Falling = CrossingDirection::Falling;

TEST(ZeroCrossing, SnapsToTheNearestCrossingOfTheAskedDirectionWithinTheRadius) {
    //                         0   1   2  3  4  5  6   7   8   9 10 11
    const std::vector<int16_t> wave{-9, -9, -9, 0, 9, 9, 9, -9, -9, -9, 9, 9};
    // Rising at 3 and 10, falling at 7.
    const struct {
        int64_t frame;
        CrossingDirection direction;
        int64_t radius;
        int64_t expected;
    } cases[] = {
        {3, Rising, 5, 3},   // already on one
        {5, Rising, 5, 3},   // nearer than 10
        {8, Rising, 5, 10},  // nearer than 3
        {5, Falling, 5, 7},  // the other direction is skipped
        {4, Falling, 2, 4},  // none within the radius: unchanged
        {0, Falling, 10, 7}, // from the very start
        {11, Rising, 0, 11}, // radius 0 leaves a frame off a crossing alone
        {-4, Rising, 3, -4}, // outside the sound nothing crosses
    };
    const SoundSamples samples = sixteenBit(wave);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " radius " << c.radius);
        EXPECT_EQ(snapToCrossing(samples, c.frame, c.direction, c.radius), c.expected);
    }
}

TEST(ZeroCrossing, ATieGoesToTheEarlierCrossing) {
    const SoundSamples samples = sixteenBit({-1, 1, 1, -1, -1, 1});
    // Rising at 1 and 5, both 2 frames from 3.
    EXPECT_EQ(snapToCrossing(samples, 3, Rising, 4), 1);
}

TEST(ZeroCrossing, ChannelsAreSummedAndEightBitIsCentredOn128) {
    // Left rises at 1 while right falls further: the sum only rises at 2.
    const SoundSamples stereo = sixteenBit({-5, 0, 5, -20, 30, -20}, 2);
    EXPECT_EQ(crossingAt(stereo, 1), std::nullopt);
    EXPECT_EQ(crossingAt(stereo, 2), Rising);

    SoundSamples eight;
    eight.format = {8, 1};
    eight.sampleRate = 8000;
    eight.bytes = QByteArray("\x90\x80\x7f\x7f\x81", 5);
    EXPECT_EQ(crossingAt(eight, 1), std::nullopt); // 16 to 0 stays at or above zero
    EXPECT_EQ(crossingAt(eight, 2), Falling);
    EXPECT_EQ(crossingAt(eight, 4), Rising);
    EXPECT_EQ(snapRadius(eight), 80);
}

} // namespace

} // namespace sondrel
