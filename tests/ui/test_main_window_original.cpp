#include "settings/settings_store.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

// Long enough to be still playing when a loaded machine gets to look.
constexpr int OriginalLength = 44100;

// A GTA2 bank whose backup holds a longer sound 2 of its own rate, and one sound fewer.
class MainWindowOriginal : public WindowTest {
protected:
    void SetUp() override {
        std::vector<TestRecord> original = backToBack({10, OriginalLength, 10});
        original[1].sampleRate = 11025;
        original[1].variationRange = 800;
        backups.writeBank(u"ste.sdt"_s, original);
        sdt = games.writeBank(u"ste.sdt"_s, backToBack({10, 20, 10, 30}));
        // The backup's bytes of sound 2 are not the bank's, which start at the same offset.
        QFile raw(backups.path(u"ste.raw"_s));
        ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
        raw.seek(10);
        raw.write(QByteArray(OriginalLength, 'o'));
    }
    void useBackups() { SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder()); }
    QByteArray playFile() { return readFileBytes(window().state().PlayWavPath); }

    BankFolder backups;
    QString sdt;
};

TEST_F(MainWindowOriginal, PlaysTheBackupsSoundWithTheSwitches) {
    useBackups();
    open(sdt);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    trigger(commands().mnuPlayRandom); // off: the record's own rate
    clickRow(1);
    QFile::remove(window().state().PlayWavPath);
    trigger(commands().mnuSoundPlayOriginal);
    EXPECT_TRUE(prompter.messages.empty());
    const QByteArray wav = playFile();
    ASSERT_EQ(wav.size(), 44 + OriginalLength);
    EXPECT_EQ(qFromLittleEndian<qint32>(wav.constData() + 24), 11025);
    EXPECT_EQ(wav.mid(44), QByteArray(OriginalLength, 'o'));
    EXPECT_TRUE(window().soundPlayer().isPlaying());
    EXPECT_EQ(window().statusBar()->currentMessage(), u"Playing the original of 'Sound 2'"_s);

    // With Random on, the rate varies within the backup's range, not the bank's (none).
    trigger(commands().mnuPlayRandom);
    for (int i = 0; i < 5; ++i) {
        QFile::remove(window().state().PlayWavPath);
        QTest::keyClick(list(), Qt::Key_Space, Qt::ControlModifier);
        ASSERT_EQ(playFile().size(), 44 + OriginalLength);
        const qint32 rate = qFromLittleEndian<qint32>(playFile().constData() + 24);
        EXPECT_GE(rate, 11025 - 800);
        EXPECT_LE(rate, 11025 + 800);
    }
    trigger(commands().mnuPlayStop);

    // Play plays the bank's own sound as ever.
    trigger(commands().mnuSoundPlay);
    EXPECT_EQ(playFile().size(), 44 + 20);
}

TEST_F(MainWindowOriginal, ASoundTheBackupLacksIsSaidAndNothingPlays) {
    useBackups();
    open(sdt);
    clickRow(3);
    QFile::remove(window().state().PlayWavPath);
    trigger(commands().mnuSoundPlayOriginal);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"Sound 4 is not in the backup."_s);
    EXPECT_FALSE(QFile::exists(window().state().PlayWavPath));
}

TEST_F(MainWindowOriginal, WithoutABackupItIsDisabledAndSaysWhy) {
    open(sdt);
    clickRow(1);
    QAction *original = commands().mnuSoundPlayOriginal;
    EXPECT_FALSE(original->isEnabled());
    EXPECT_EQ(button(u"playoriginal"_s)->toolTip(),
              u"The backups for this file could not be found."_s);
    EXPECT_TRUE(commands().mnuSoundPlay->isEnabled());

    // Found after the backup folder is set: offered, with its own tooltip.
    trigger(commands().mnuFileClose);
    useBackups();
    open(sdt);
    clickRow(1);
    EXPECT_TRUE(original->isEnabled());
    EXPECT_EQ(button(u"playoriginal"_s)->toolTip(),
              u"Play Original - the sound as the backup has it (Ctrl+Space)"_s);
}

} // namespace
} // namespace sondrel
