/*
 * Plays short generated WAV files through a SoundPlayer and checks both what the player reports
 * and what reached the audio device. A test writes its sound into a temporary directory, drives
 * the player, and compares the frame counters, the playing state or the elapsed time with the
 * known length of the sound. Where the device output matters, the samples are read back from the
 * disk recording after the scope holding the player has closed, then searched for the exact run of
 * samples and counted for non-silent ones. Sounds are ramps without zero samples, so silence can
 * be told from sound.
 */
#include "audio/sound_player.h"

#include "support/disk_audio.h"
#include "support/wav_bytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A 44,100 Hz 16-bit mono sound of these samples, so the device plays them unchanged.
QString writeSound(const QTemporaryDir &dir, const QString &name,
                   const std::vector<int16_t> &samples) {
    // The cast keeps the bit pattern of negative samples: -1 is stored as the bytes FF FF.
    QByteArray data;
    for (int16_t s : samples)
        data += littleEndian(uint16_t(s), 2);
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(expectedWav(44100, 1, 16, data));
    // The local QFile is destroyed on return, which closes it, so the bytes have left its buffer
    // before the caller plays the path.
    return file.fileName();
}

// The values climb by one and start again after 1000 samples: ramp(2205, 3000) runs 3000 to 3999
// twice, then 3000 to 3204. With a positive first value no sample is zero, which soundFrames
// depends on.
std::vector<int16_t> ramp(int count, int16_t first) {
    std::vector<int16_t> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = int16_t(first + i % 1000);
    return samples;
}

// Where the samples appear one after the other in what was played, or -1. SDL's format conversion
// may round a sample by one.
qsizetype find(const std::vector<int16_t> &played, const std::vector<int16_t> &samples,
               qsizetype from = 0) {
    // The subtraction is done in int, so distant samples cannot overflow. An empty list of samples
    // would match at once, at from.
    const auto at = std::search(played.begin() + from, played.end(), samples.begin(), samples.end(),
                                [](int16_t a, int16_t b) { return std::abs(a - b) <= 1; });
    return at == played.end() ? -1 : at - played.begin();
}

// Silence around or between sounds is left out of the count, so a sound played twice shows up as
// twice its length.
qsizetype soundFrames(const std::vector<int16_t> &played) {
    return std::count_if(played.begin(), played.end(), [](int16_t s) { return s != 0; });
}

// Each test gets a new fixture. Players are locals of the test bodies, so they are gone before
// these members are destroyed and the directory is removed.
class SoundPlayerTest : public testing::Test {
protected:
    DiskAudio disk;
    QTemporaryDir dir;
};

TEST_F(SoundPlayerTest, PlaysTheWholeSoundOnceAndWaits) {
    const auto samples = ramp(8820, 100); // 0.2 s
    const QString wav = writeSound(dir, u"a.wav"_s, samples);
    QElapsedTimer timer;
    {
        SoundPlayer player;
        timer.start();
        player.playAndWait(wav);
        // The bound is 50 ms below the sound's 200 ms, so a wait that ends slightly early passes
        // while a call that returns at once does not.
        EXPECT_GE(timer.elapsed(), 150); // it blocked for about the sound's length
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.framesPlayed(), samples.size());
    }
    const auto played = disk.played();
    // The search proves that the samples came out unbroken and in order; the count then rules out
    // a second or partial repeat.
    EXPECT_GE(find(played, samples), 0);
    EXPECT_EQ(soundFrames(played), qsizetype(samples.size()));
}

TEST_F(SoundPlayerTest, PlaysAFileWhoseNameIsNotAscii) {
    const auto samples = ramp(441, 100);
    SoundPlayer player;
    player.playAndWait(writeSound(dir, u"Straße ♪ 音.wav"_s, samples));
    EXPECT_EQ(player.framesPlayed(), samples.size());
}

TEST_F(SoundPlayerTest, LeavesTheProgramsSignalsAlone) {
    const QString wav = writeSound(dir, u"a.wav"_s, ramp(441, 100));
    SoundPlayer player;
    // The sound is played first so that the check sees the signals as they are after the audio
    // code has started.
    player.playAndWait(wav);
    // A handler here would swallow SIGTERM and SIGINT: the editor would not end when asked.
    for (int signal : {SIGTERM, SIGINT}) {
        // Passing a null new action makes sigaction report the current handler without changing
        // it.
        struct sigaction current {};
        ASSERT_EQ(sigaction(signal, nullptr, &current), 0);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << signal;
    }
}

TEST_F(SoundPlayerTest, TheFirstBufferHoldsTheSoundNotSilence) {
    const auto samples = ramp(4410, 700);
    const QString wav = writeSound(dir, u"first.wav"_s, samples);
    // Each player opens the device anew, which is when a late start showed.
    for (int run = 0; run < 10; ++run) {
        SoundPlayer player;
        player.playAndWait(wav);
        ASSERT_EQ(player.framesBeforeFirstSound(), 0u) << "run " << run;
        ASSERT_EQ(player.framesPlayed(), samples.size());
    }
}

TEST_F(SoundPlayerTest, LoopsUntilStoppedAndStopSilences) {
    const auto samples = ramp(441, 2000); // 10 ms
    const QString wav = writeSound(dir, u"loop.wav"_s, samples);
    {
        SoundPlayer player;
        player.loop(wav);
        // About 30 repeats of 10 ms fit in this time. The count at the end asks for only 5, so a
        // slow device does not fail the test.
        QThread::msleep(300);
        EXPECT_TRUE(player.isPlaying());
        player.waitUntilDone(); // returns at once for a loop
        player.stop();
        EXPECT_FALSE(player.isPlaying());
        // The count is taken right after stop and must still hold 100 ms later, time enough for
        // ten more repeats had the loop gone on.
        const uint64_t atStop = player.framesPlayed();
        QThread::msleep(100);
        EXPECT_EQ(player.framesPlayed(), atStop);
    }
    const auto played = disk.played();
    // The second search starts one frame later to skip this match. There the ramp is off by only
    // one, within the tolerance, until its last sample 2440 meets the 2000 of the next repeat, so
    // the next match is a full 441 frames on.
    const qsizetype first = find(played, samples);
    ASSERT_GE(first, 0);
    // The loop repeats back to back.
    EXPECT_EQ(find(played, samples, first + 1), first + qsizetype(samples.size()));
    EXPECT_GE(soundFrames(played), qsizetype(samples.size()) * 5);
}

TEST_F(SoundPlayerTest, ANewSoundWaitsForThePlayingOneUnlessStopped) {
    const auto a = ramp(2205, 3000);
    const auto b = ramp(2205, 5000);
    const QString wavA = writeSound(dir, u"a.wav"_s, a);
    const QString wavB = writeSound(dir, u"b.wav"_s, b);
    {
        SoundPlayer player;
        player.play(wavA);
        player.play(wavB);
        player.waitUntilDone();
    }
    // The ramps cover 3000 to 3999 and 5000 to 5999, so neither can be taken for the other. The
    // second must begin exactly 2205 frames after the first, with no gap and no overlap.
    const auto played = disk.played();
    const qsizetype atA = find(played, a);
    ASSERT_GE(atA, 0);
    EXPECT_EQ(find(played, b), atA + qsizetype(a.size()));
}

TEST_F(SoundPlayerTest, ThePositionMovesThroughTheSoundAndWrapsWhenItLoops) {
    SoundPlayer player;
    EXPECT_EQ(player.playingFrame(), std::nullopt);
    // At half the device's rate: the position counts the file's own frames.
    QByteArray data;
    // These 4410 frames last 0.2 s and become 8820 at the device, so a position counted in device
    // frames would run past the bound of 4410 below.
    for (int i = 0; i < 4410; ++i)
        data += littleEndian(uint16_t(1000 + i), 2);
    const QString path = dir.filePath(u"half.wav"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(expectedWav(22050, 1, 16, data));
    // The file object stays in scope, so it is closed by hand to get its buffered bytes to disk
    // before the player reads them.
    file.close();

    player.play(path);
    std::vector<int64_t> seen;
    // An empty position ends the loop, which is how the end of the sound is noticed.
    while (const std::optional<int64_t> frame = player.playingFrame()) {
        seen.push_back(*frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 4410);
    EXPECT_GT(seen.back(), 2205);

    player.loop(path);
    bool wrapped = false;
    // A position lower than the one before means a wrap, such as 4300 followed by 60. Sleeping 5
    // ms moves on about 110 frames, far less than one pass, so the drop is not missed. The
    // assertions end the loop if playback stops.
    for (int64_t last = 0; !wrapped;) {
        const std::optional<int64_t> frame = player.playingFrame();
        ASSERT_TRUE(frame.has_value());
        ASSERT_LT(*frame, 4410);
        wrapped = *frame < last;
        last = *frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    player.stop();
    EXPECT_EQ(player.playingFrame(), std::nullopt);
}

TEST_F(SoundPlayerTest, PlaysNothingFromAMissingOrBrokenFile) {
    QFile broken(dir.filePath(u"broken.wav"_s));
    broken.open(QIODevice::WriteOnly);
    broken.write("RIFF\x10\0\0\0WAVEfmt garbage");
    broken.close();
    SoundPlayer player;
    // One player takes all six calls, so a failed start must not leave it playing or add to its
    // frame count.
    for (const QString &path : {dir.filePath(u"missing.wav"_s), broken.fileName()}) {
        player.play(path);
        player.playAndWait(path);
        player.loop(path);
        EXPECT_FALSE(player.isPlaying());
    }
    EXPECT_EQ(player.framesPlayed(), 0u);
}

// This test has no fixture, so no disk recording is set up, and the driver name is in the
// environment before the player is built.
TEST(SoundPlayerWithoutDevice, DoesNothingAndReturnsAtOnce) {
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    QTemporaryDir dir;
    const QString wav = writeSound(dir, u"a.wav"_s, ramp(44100, 1));
    SoundPlayer player;
    QElapsedTimer timer;
    timer.start();
    player.playAndWait(wav);
    player.loop(wav);
    player.stop();
    // The sound lasts a full second, so a call that waited for it would exceed this limit.
    EXPECT_LT(timer.elapsed(), 900);
    EXPECT_FALSE(player.isPlaying());
}

} // namespace

} // namespace sondrel
