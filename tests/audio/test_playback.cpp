#include "audio/playback.h"

#include "audio/sound_player.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/disk_audio.h"
#include "support/scripted_prompter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class PlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        // 16-bit sounds at 44,100 Hz: a long one (1 s), a short one (0.1 s) with a loop section.
        bank = openBankOrFail(folder.writeBank(u"wil.sdt"_s, {{0, 88200, 44100},
                                                              {88200, 8820, 44100, 0, 4000, 6000}}),
                              folder.folder());
        PlayWavPath = folder.path(u"~Sondrel.tmp"_s);
    }
    qint64 playFileSize() const { return QFile(PlayWavPath).size(); }

    DiskAudio disk;
    BankFolder folder;
    SoundBank bank;
    PreviewOverrides previewOverrides;
    std::mt19937 random;
    QString PlayWavPath;
    bool LoopPlaying = false;
    RecordingPrompter prompter;
    SoundPlayer player;
    Playback playback{{bank, previewOverrides, random, PlayWavPath, LoopPlaying}, player, prompter};
};

TEST_F(PlaybackTest, PlayAndPlayLoopWriteThePlayFileAndTrackTheLoop) {
    PlaySwitches switches;
    EXPECT_TRUE(playback.play(1, switches));
    EXPECT_EQ(playFileSize(), 44 + 8820);
    EXPECT_FALSE(LoopPlaying);

    EXPECT_TRUE(playback.playLoop(1, switches));
    EXPECT_EQ(playFileSize(), 44 + 2000);
    EXPECT_TRUE(LoopPlaying);
    EXPECT_TRUE(player.isPlaying());

    // Play stops a loop even with Cut Off off.
    switches.cutOff = false;
    EXPECT_TRUE(playback.play(1, switches));
    EXPECT_FALSE(LoopPlaying);

    playback.stopSound();
    EXPECT_FALSE(player.isPlaying());
    playback.stopSound(); // nothing playing: no effect
    EXPECT_FALSE(LoopPlaying);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(PlaybackTest, CutOffDecidesWhetherANewSoundWaits) {
    PlaySwitches switches;
    switches.cutOff = false;
    EXPECT_TRUE(playback.play(0, switches));
    EXPECT_TRUE(playback.play(1, switches));
    EXPECT_TRUE(player.isPlaying());
    QThread::msleep(300);
    // Still the long sound: the short one waits behind it.
    EXPECT_TRUE(player.isPlaying());
    EXPECT_LT(player.framesPlayed(), 88200u / 2);

    switches.cutOff = true;
    EXPECT_TRUE(playback.play(1, switches));
    player.waitUntilDone();
    // The long sound was cut off: far less than its 44,100 frames played in all.
    EXPECT_LT(player.framesPlayed(), 44100u);
}

TEST_F(PlaybackTest, SynchronousPlayBlocksWithTheBusyPointer) {
    PlaySwitches switches;
    switches.synchronous = true;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(playback.play(1, switches));
    EXPECT_GE(timer.elapsed(), 80);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(prompter.busyWasShown);
    EXPECT_EQ(prompter.busyDepth, 0);

    // Play Loop ignores Synchronous: it returns at once and loops.
    EXPECT_TRUE(playback.playLoop(1, switches));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(LoopPlaying);
}

TEST_F(PlaybackTest, AMissingDataFileIsReportedAndNothingPlays) {
    QFile::remove(bank.rawPath);
    const Result played = playback.play(0, {});
    ASSERT_FALSE(played);
    EXPECT_TRUE(played.failure().message.startsWith(u"Cannot find '"_s));
    EXPECT_FALSE(QFile::exists(PlayWavPath));
    EXPECT_FALSE(player.isPlaying());
}

} // namespace

} // namespace sondrel
