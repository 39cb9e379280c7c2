/*
 * Runs the main window on a San Andreas audio folder: opening, listing, playing, exporting,
 * importing, editing, compacting, checking, restoring and undoing. The fixture writes a small
 * folder of two paks and three banks and registers a backup of it; the tests then queue answers
 * and files, trigger a command, and compare the window with a fresh read of the folder. Banks and
 * sounds count from 0 in the code, while the window numbers sounds from 1, so index 1 is "sound
 * 2". Queued answers are used in the order the questions come, and the recorded questions and
 * messages add up until a test clears them.
 */
#include "backup/sa_backup.h"
#include "settings/settings_store.h"
#include "support/sa_fixture.h"
#include "support/wav_bytes.h"
#include "support/window_fixture.h"
#include "ui/check_dialog.h"
#include "ui/drag_drop_list_view.h"
#include "ui/folder_browser.h"
#include "ui/history_dialog.h"
#include "ui/sa_folder_view.h"
#include "ui/waveform_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Rebuilds the bytes the fixture wrote for a sound, so that played, exported and restored audio
// can be compared with them. The count is in samples of two bytes: samplesOf(0, 1, 150) gives the
// 300 bytes of sound 2 of bank 0.
QByteArray samplesOf(int number, int index, int64_t count) {
    QByteArray bytes;
    for (int64_t k = 0; k < count; ++k) {
        char sample[2];
        // This writes as many bytes as the value's type has, so the buffer fits as long as
        // saSampleValue returns a 16-bit type.
        qToLittleEndian(saSampleValue(number, index, k), sample);
        bytes.append(sample, 2);
    }
    return bytes;
}

// Bank 0 in GENRL with three sounds, bank 1 in FEET with one, bank 2 in GENRL with none; a
// backup of them registered, so changes ask no backup warning.
class MainWindowSa : public WindowTest {
protected:
    // A bank is given as the index of its pak in the list of names and then its sounds, each as
    // size in bytes, loop start in samples (-1 for none), rate, and headroom in hundredths of a
    // decibel. Position gives the bank number, so bank 1 is the one in pak 0, FEET. The last list
    // holds the slot sizes: one slot of 1,000 bytes.
    MainWindowSa() {
        sa.write({u"FEET"_s, u"GENRL"_s},
                 {{1, {{100, -1, 22050, 0}, {300, 5, 11025, -150}, {200, -1, 44100, 0}}},
                  {0, {{40, -1, 8000, 0}}},
                  {1, {}}},
                 {1000});
        // A prompter of its own keeps what the backup says or asks out of the counts the tests
        // make on the window's prompter.
        RecordingPrompter quiet;
        FileOps ops;
        Notes notes;
        // GoogleTest's fatal assertions cannot be used in a constructor, hence EXPECT_TRUE here.
        EXPECT_TRUE(backupSaFolder(readSaFolder(sa.audio()).value(), backup(), quiet, ops, notes));
        SettingsStore().save(settings::BackupDirSA, backup());
    }
    QString backup() const { return backups.filePath(u"Backup"_s); }

    SaFolderView *view() { return window().findChild<SaFolderView *>(); }
    QTreeView *banks() { return view()->bankTree(); }
    DragDropListView *sounds() { return view()->soundList(); }
    // The row is the one shown, which after a sort or a filter is not the sound's index. Column 4
    // holds the sound's number and tells which sound a row is.
    QString soundCell(int row, int column) {
        return sounds()->model()->index(row, column).data().toString();
    }
    // Flattens the tree to one list, each pak followed by its banks with two spaces before them.
    // Bank 0 is therefore entry 3: after FEET, its bank 1, and GENRL.
    QStringList bankTexts() {
        QStringList texts;
        const QAbstractItemModel *tree = banks()->model();
        for (int pak = 0; pak < tree->rowCount(); ++pak) {
            const QModelIndex pakIndex = tree->index(pak, 0);
            texts << pakIndex.data().toString();
            for (int bank = 0; bank < tree->rowCount(pakIndex); ++bank)
                texts << u"  "_s + tree->index(bank, 0, pakIndex).data().toString();
        }
        return texts;
    }

    // Reads the whole folder again at each call, so a check sees what was written and not what the
    // window remembers.
    SaSound onDisk(int bank, int index) {
        return readSaFolder(sa.audio()).value().banks[bank].sounds[index];
    }

    SaFolderFixture sa;
    QTemporaryDir backups;
};

TEST_F(MainWindowSa, OpensTheFolderFromItsLookupFileWithPaksBanksAndSounds) {
    open(sa.config(u"BankLkup.dat"_s));
    ASSERT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    EXPECT_EQ(window().windowTitle(), u"audio - Sondrel"_s);
    EXPECT_EQ(window().findChild<QStackedWidget *>()->currentWidget(), view());
    EXPECT_EQ(bankTexts(),
              (QStringList{u"FEET (1 bank)"_s, u"  Bank 1 (1 sound)"_s, u"GENRL (2 banks)"_s,
                           u"  Bank 0 (3 sounds)"_s, u"  Bank 2 (0 sounds)"_s}));
    // The first pak's first bank is chosen.
    EXPECT_EQ(view()->currentBank(), 1);
    // FEET comes first in the tree, so the bank chosen at the start is number 1, with its single
    // sound of 40 bytes.
    ASSERT_EQ(sounds()->model()->rowCount(), 1);
    EXPECT_EQ(soundCell(0, 0), u"40 bytes"_s);
    EXPECT_EQ(panel(1), u"1 sound(s) selected"_s);
    EXPECT_EQ(panel(2), u"40 bytes"_s);
    // The slot has 1,000 bytes and the bank's samples take 40, which leaves 960.
    EXPECT_EQ(panel(3), u"960 bytes under the largest slot"_s);

    view()->choose(0);
    ASSERT_EQ(sounds()->model()->rowCount(), 3);
    const QStringList headers = {u"Size"_s, u"Sample Rate"_s, u"Loop Start"_s, u"Headroom"_s,
                                 u"Index"_s};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(sounds()->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    // The loop start is kept in samples and shown in bytes: sample 5 times 2 is 10 bytes. A
    // headroom of -150 is shown as -1.50 dB.
    EXPECT_EQ(QStringList({soundCell(1, 0), soundCell(1, 1), soundCell(1, 2), soundCell(1, 3),
                           soundCell(1, 4)}),
              (QStringList{u"300 bytes"_s, u"11,025 Hz"_s, u"10 bytes"_s, u"-1.50 dB"_s, u"2"_s}));

    // What the game's records let the window do with a sound, and nothing else.
    for (QAction *offered :
         {commands().mnuSoundPlay, commands().mnuSoundPlayLoop, commands().mnuSoundExport,
          commands().mnuFileExportAll, commands().mnuFileCheck, commands().mnuFileClose,
          commands().mnuFileImportFolder, commands().mnuFileCompact, commands().mnuSoundPitch,
          commands().mnuSoundLoopPos, commands().mnuSoundHeadroom, commands().mnuSoundRestore,
          commands().mnuSoundRestoreAll})
        EXPECT_TRUE(offered->isEnabled()) << offered->objectName().toStdString();
    for (QAction *withheld : {commands().mnuSoundVariation})
        EXPECT_FALSE(withheld->isEnabled()) << withheld->objectName().toStdString();

    trigger(commands().mnuFileClose);
    EXPECT_EQ(window().windowTitle(), u"Sondrel"_s);
    EXPECT_FALSE(view()->isOpen());
    EXPECT_NE(window().findChild<QStackedWidget *>()->currentWidget(), view());
    EXPECT_FALSE(commands().mnuSoundPlay->isEnabled());
}

TEST_F(MainWindowSa, SortsByAClickedColumnKeepingTheSelectionAndPlaysByEnter) {
    open(sa.audio() + u"/CONFIG/BankLkup.dat"_s);
    view()->choose(0, 2);
    // Clicks inside the header section itself. The position is asked of the header at each call,
    // because the sections' places depend on their widths and on scrolling.
    const auto clickHeader = [&](int column) {
        const int x = sounds()->header()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(sounds()->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    };
    clickHeader(0);
    // The sizes are 100, 300 and 200 bytes, so ascending order gives sounds 1, 3, 2 and the second
    // click gives the reverse.
    EXPECT_EQ(QStringList({soundCell(0, 4), soundCell(1, 4), soundCell(2, 4)}),
              (QStringList{u"1"_s, u"3"_s, u"2"_s}));
    clickHeader(0);
    EXPECT_EQ(QStringList({soundCell(0, 4), soundCell(1, 4), soundCell(2, 4)}),
              (QStringList{u"2"_s, u"3"_s, u"1"_s}));
    // Sound 3 stays chosen through both sorts.
    EXPECT_EQ(view()->currentSound(), 2);
    EXPECT_EQ(view()->selectedCount(), 1);

    // The rows now read 2, 3, 1 with sound 3 in the middle, so Up goes to sound 2, index 1. Moving
    // by index instead of by row would give the same sound here, but the click on row 2 below
    // would not.
    QTest::keyClick(sounds(), Qt::Key_Up);
    EXPECT_EQ(view()->currentSound(), 1);
    QTest::keyClick(sounds(), Qt::Key_Return);
    EXPECT_EQ(readFileBytes(window().state().PlayWavPath),
              expectedWav(11025, 1, 16, samplesOf(0, 1, 150)));
    window().commands().mnuPlayStop->trigger();

    // With Auto Play a click on a sound plays it.
    commands().mnuPlayAutoPlay->setChecked(true);
    // In the descending order the last row shows sound 1, the shortest, so the click must play its
    // 50 samples at 22,050 Hz.
    const QRect row = sounds()->visualRect(sounds()->model()->index(2, 0));
    QTest::mouseClick(sounds()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(view()->currentSound(), 0);
    EXPECT_EQ(readFileBytes(window().state().PlayWavPath),
              expectedWav(22050, 1, 16, samplesOf(0, 0, 50)));
    window().commands().mnuPlayStop->trigger();
}

TEST_F(MainWindowSa, ExportsASoundAndABankOrAPak) {
    open(sa.audio());
    EXPECT_TRUE(prompter.messages.empty());
    view()->choose(0, 0);
    QTemporaryDir out;
    chooser.files.push_back(out.filePath(u"one.wav"_s));
    trigger(commands().mnuSoundExport);
    EXPECT_EQ(readFileBytes(out.filePath(u"one.wav"_s)),
              expectedWav(22050, 1, 16, samplesOf(0, 0, 50)));

    QTemporaryDir bank;
    chooser.files.push_back(bank.path());
    trigger(commands().mnuFileExportAll);
    EXPECT_EQ(QDir(bank.path()).entryList(QDir::Files),
              (QStringList{u"001.wav"_s, u"002.wav"_s, u"003.wav"_s, u"sounds.csv"_s}));
    // The last message is read next, which needs the list not to be empty.
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().second.startsWith(u"3 sounds and sounds.csv written"_s));

    // The pak chosen on the left: each of its banks into a folder of its own.
    banks()->setCurrentIndex(banks()->model()->index(1, 0));
    // -1 means that no bank is chosen. Without a bank there is no sound to play, but Export All
    // still works on the pak.
    EXPECT_EQ(view()->currentBank(), -1);
    EXPECT_FALSE(commands().mnuSoundPlay->isEnabled());
    QTemporaryDir pak;
    chooser.files.push_back(pak.path());
    trigger(commands().mnuFileExportAll);
    // The folders carry the bank's number in three digits. Bank 2 gets a folder though it has no
    // sounds, and bank 1 is missing because it belongs to FEET.
    EXPECT_EQ(QDir(pak.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{u"Bank 000"_s, u"Bank 002"_s}));
}

TEST_F(MainWindowSa, ImportsAWavFileIntoTheChosenSound) {
    open(sa.audio());
    view()->choose(0, 2);
    const QString wav = games.write(u"new.wav"_s, expectedWav(16000, 1, 16, QByteArray(500, 'w')));
    chooser.files.push_back(wav);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundImport);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    // Replacing the sound is the one question. The bank grows to 100 + 300 + 500 = 900 bytes,
    // which still fits the slot of 1,000, so no second question follows.
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(view()->currentBank(), 0);
    EXPECT_EQ(view()->currentSound(), 2);
    EXPECT_EQ(soundCell(2, 0), u"500 bytes"_s);
    EXPECT_EQ(soundCell(2, 1), u"16,000 Hz"_s);
    EXPECT_EQ(bankTexts()[3], u"  Bank 0 (3 sounds)"_s);
    EXPECT_EQ(readSaFolder(sa.audio())->banks[0].sounds[2].size, 500u);
}

// A file dropped onto a row replaces the sound it shows, whatever the order of the rows, after
// Import's questions.
TEST_F(MainWindowSa, ImportsAFileDroppedOnASound) {
    open(sa.audio());
    view()->choose(0, 0);
    // Sorted by size: sound 1 (100 bytes), sound 3 (200), sound 2 (300).
    sounds()->sortByColumn(0, Qt::AscendingOrder);
    // Confirms that row 1 shows sound 3 before the drop. In the unsorted list the same row would
    // be sound 2, so a drop that took the row for the index would replace the wrong sound.
    ASSERT_EQ(soundCell(1, 4), u"3"_s);
    const QString wav = games.write(u"new.wav"_s, expectedWav(16000, 1, 16, QByteArray(500, 'w')));
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(dropOnRow(*sounds(), {wav}, 1));
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure you want to replace 'sound 3 of bank 0' "
                                          u"with '"_s +
                                              QDir::toNativeSeparators(wav) + u"'?"_s);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    EXPECT_EQ(onDisk(0, 2).size, 500u);
    EXPECT_EQ(onDisk(0, 2).sampleRate, 16000);
    EXPECT_EQ(view()->currentSound(), 0) << "the choice stays";

    // Two files, a drag that only moves (such as sounds dragged out of the list), or a No change
    // nothing; a file that is no sound is said once.
    const auto files = filesBelow(sa.audio());
    // False means the drop itself was turned away, before any question. The drops answered No or
    // holding junk below return true: they were taken, and then came to nothing.
    EXPECT_FALSE(dropOnRow(*sounds(), {wav, wav}, 0));
    EXPECT_FALSE(dropOnRow(*sounds(), {wav}, 0, Qt::MoveAction));
    prompter.answers = {Answer::No};
    EXPECT_TRUE(dropOnRow(*sounds(), {wav}, 0));
    const QString junk = games.write(u"junk.wav"_s, QByteArray("not a sound"));
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(dropOnRow(*sounds(), {junk}, 0));
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(filesBelow(sa.audio()), files);

    // While a question holds the folder, nothing may be dropped.
    bool refused = false;
    // Runs while the question of Clear is open and tries a drop at that moment. The flag starts as
    // false, so the check also fails if the question never comes.
    prompter.whileAsking = [&] { refused = !dropOnRow(*sounds(), {wav}, 0); };
    prompter.answers = {Answer::No};
    trigger(commands().mnuSoundClear);
    EXPECT_TRUE(refused);
    // The callback refers to local variables of this test and the prompter belongs to the fixture,
    // so it is dropped before they go out of scope.
    prompter.whileAsking = nullptr;
    EXPECT_EQ(filesBelow(sa.audio()), files);
}

TEST_F(MainWindowSa, ACancelledDragOutLeavesNoFiles) {
    open(sa.audio());
    view()->choose(0, 0);
    trigger(commands().mnuEditSelectAll);
    const QString temp = window().state().TempFolder;
    // Stale files of those names: the drag rewrites them, and the refused drop removes them.
    const QStringList written = {temp + u"001.wav"_s, temp + u"002.wav"_s, temp + u"003.wav"_s};
    // With the files there beforehand, finding none at the end shows that they were removed, not
    // just that the drag never wrote them.
    for (const QString &path : written) {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    const QPoint at = sounds()->visualRect(sounds()->model()->index(1, 0)).center();
    QTest::mousePress(sounds()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(sounds()->viewport(), at + QPoint(20, 20)); // past the drag distance
    QTest::mouseMove(sounds()->viewport(), at + QPoint(40, 40)); // starts the drag
    QTest::mouseRelease(sounds()->viewport(), Qt::LeftButton, {}, at + QPoint(40, 40));
    for (const QString &path : written)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

TEST_F(MainWindowSa, SelectsAllOrTheOthersAndClearsTheSelectedSoundsAfterTheQuestion) {
    open(sa.audio());
    view()->choose(0, 1);
    trigger(commands().mnuEditInvert);
    // Sound 2 was selected, so the others are indexes 0 and 2.
    EXPECT_EQ(view()->selectedSounds(), (std::vector<int>{0, 2}));
    trigger(commands().mnuEditSelectAll);
    EXPECT_EQ(view()->selectedSounds(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(panel(1), u"3 sound(s) selected"_s);
    EXPECT_EQ(panel(2), u"600 bytes"_s);
    // Inverting a full selection leaves nothing selected, and Clear has nothing to work on.
    trigger(commands().mnuEditInvert);
    EXPECT_TRUE(view()->selectedSounds().empty());
    EXPECT_FALSE(commands().mnuSoundClear->isEnabled());

    view()->choose(0, 1);
    // The pak's bytes before the question. Answering No must leave them exactly the same, not
    // merely the same size.
    const QByteArray pak = readFileBytes(sa.pak(u"GENRL"_s));
    prompter.answers = {Answer::No};
    trigger(commands().mnuSoundClear);
    EXPECT_EQ(readFileBytes(sa.pak(u"GENRL"_s)), pak);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundClear);
    // A cleared sound keeps its row and its number; its size becomes 0 and its loop goes with the
    // samples.
    EXPECT_EQ(soundCell(1, 0), u"0 bytes"_s);
    EXPECT_EQ(soundCell(1, 2), u"no loop"_s);
    EXPECT_EQ(readSaFolder(sa.audio())->banks[0].sounds[1].size, 0u);
}

TEST_F(MainWindowSa, PitchLoopStartAndHeadroomShowTheSoundAndWriteWhatIsTyped) {
    open(sa.audio());
    view()->choose(0, 1);
    // A refusal keeps the dialog open, shown once; Cancel then writes nothing.
    const QByteArray pak = readFileBytes(sa.pak(u"GENRL"_s));
    // inDialog opens the dialog through the command and runs the given steps while it is open, so
    // what follows the call sees the result of OK or Cancel.
    inDialog(commands().mnuSoundPitch, u"frmPitch"_s, [&](QDialog &dialog) {
        EXPECT_EQ(child(dialog, u"txtConstant"_s)->text(), u"11025"_s);
        type(dialog, u"txtConstant"_s, u"70000"_s);
        press(dialog, u"cmdOK"_s);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].second.startsWith(u"sound 2 of bank 0: "_s))
            << prompter.messages[0].second.toStdString();
        press(dialog, u"cmdCancel"_s);
    });
    EXPECT_EQ(readFileBytes(sa.pak(u"GENRL"_s)), pak);
    // Starts the count again: from here to the end of the test just one message is expected, from
    // the loop start that is too large.
    prompter.messages.clear();

    inDialog(commands().mnuSoundPitch, u"frmPitch"_s, [&](QDialog &dialog) {
        type(dialog, u"txtConstant"_s, u"16000"_s);
        press(dialog, u"cmdPlay"_s);
        // The preview uses the rate typed, 16,000 Hz, while the record on disk still has 11,025 Hz
        // until OK is pressed.
        EXPECT_EQ(readFileBytes(window().state().PlayWavPath),
                  expectedWav(16000, 1, 16, samplesOf(0, 1, 150)));
        EXPECT_EQ(onDisk(0, 1).sampleRate, 11025) << "a preview writes nothing";
        press(dialog, u"cmdOK"_s);
    });
    EXPECT_EQ(onDisk(0, 1).sampleRate, 16000);
    EXPECT_EQ(soundCell(1, 1), u"16,000 Hz"_s);

    inDialog(commands().mnuSoundLoopPos, u"frmSaLoopStart"_s, [&](QDialog &dialog) {
        // The field takes bytes, as the list shows them: sample 5 is 10 bytes.
        EXPECT_EQ(child(dialog, u"txtLoopStart"_s)->text(), u"10"_s);
        EXPECT_FALSE(dialog.findChild<QCheckBox *>(u"chkNoLoop"_s)->isChecked());
        type(dialog, u"txtLoopStart"_s, u"400"_s);
        press(dialog, u"cmdOK"_s);
        ASSERT_EQ(prompter.messages.size(), 1u) << "past the sound's 300 bytes";
        type(dialog, u"txtLoopStart"_s, u"120"_s);
        press(dialog, u"cmdOK"_s);
    });
    // 120 bytes are 60 samples of two bytes, and the record counts samples.
    EXPECT_EQ(onDisk(0, 1).loopStart, 60);
    EXPECT_EQ(soundCell(1, 2), u"120 bytes"_s);
    inDialog(commands().mnuSoundLoopPos, u"frmSaLoopStart"_s, [&](QDialog &dialog) {
        dialog.findChild<QCheckBox *>(u"chkNoLoop"_s)->setChecked(true);
        press(dialog, u"cmdOK"_s);
    });
    // -1 in the record means no loop. Loop start 0 is different: it loops the whole sound.
    EXPECT_EQ(onDisk(0, 1).loopStart, -1);

    inDialog(commands().mnuSoundHeadroom, u"frmSaHeadroom"_s, [&](QDialog &dialog) {
        EXPECT_EQ(child(dialog, u"txtHeadroom"_s)->text(), u"-1.50"_s);
        type(dialog, u"txtHeadroom"_s, u"-3.25"_s);
        press(dialog, u"cmdOK"_s);
    });
    // Headroom is stored in hundredths of a decibel, so -3.25 becomes -325.
    EXPECT_EQ(onDisk(0, 1).headroom, -325);
    EXPECT_EQ(soundCell(1, 3), u"-3.25 dB"_s);
    EXPECT_EQ(prompter.messages.size(), 1u);

    // Several sounds take the same headroom, and a rate scaled from each one's own.
    trigger(commands().mnuEditSelectAll);
    inDialog(commands().mnuSoundHeadroom, u"frmSaHeadroom"_s, [&](QDialog &dialog) {
        type(dialog, u"txtHeadroom"_s, u"2"_s);
        press(dialog, u"cmdOK"_s);
    });
    inDialog(commands().mnuSoundPitch, u"frmPitch"_s, [&](QDialog &dialog) {
        dialog.findChild<QAbstractButton *>(u"optScale"_s)->click();
        type(dialog, u"txtScale"_s, u"50"_s);
        press(dialog, u"cmdOK"_s);
    });
    // One read of the bank serves the checks on all three sounds.
    const SaBank bank = readSaFolder(sa.audio()).value().banks[0];
    for (const SaSound &sound : bank.sounds)
        EXPECT_EQ(sound.headroom, 200);
    // Half of each sound's own rate: 22,050 gives 11,025, 44,100 gives 22,050, and sound 2 gives
    // 8,000 because its rate was set to 16,000 above, not the 11,025 it began with.
    EXPECT_EQ(bank.sounds[0].sampleRate, 11025);
    EXPECT_EQ(bank.sounds[1].sampleRate, 8000);
    EXPECT_EQ(bank.sounds[2].sampleRate, 22050);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// Sound 2 of bank 0: 150 samples looped from sample 5.
TEST_F(MainWindowSa, LoopStartPreviewsTheLoopTypedUntilStoppedOrClosed) {
    open(sa.audio());
    view()->choose(0, 1);
    const QByteArray whole = samplesOf(0, 1, 150);
    const QString played = window().state().PlayWavPath;
    inDialog(commands().mnuSoundLoopPos, u"frmSaLoopStart"_s, [&](QDialog &dialog) {
        type(dialog, u"txtLoopStart"_s, u"120"_s);
        press(dialog, u"cmdPlay1"_s);
        // The loop runs to the end of the sound, so the file holds the last 180 of its 300 bytes.
        EXPECT_EQ(readFileBytes(played), expectedWav(11025, 1, 16, whole.mid(120)))
            << "bytes 120 to the end of the sound";
        EXPECT_TRUE(window().soundPlayer().isPlaying());
        press(dialog, u"cmdStop"_s);
        EXPECT_FALSE(window().soundPlayer().isPlaying());
        press(dialog, u"cmdPlay0"_s);
        EXPECT_EQ(readFileBytes(played), expectedWav(11025, 1, 16, whole)) << "the whole sound";

        // A start the sound cannot have is said once and plays nothing.
        press(dialog, u"cmdStop"_s);
        // Byte 121 lies in the middle of a two-byte sample. Playback was stopped just before, so a
        // sound heard after this could come from nothing but this press.
        type(dialog, u"txtLoopStart"_s, u"121"_s);
        press(dialog, u"cmdPlay1"_s);
        EXPECT_EQ(prompter.messages.size(), 1u);
        EXPECT_FALSE(window().soundPlayer().isPlaying());

        // No loop: the loop is the whole sound.
        dialog.findChild<QCheckBox *>(u"chkNoLoop"_s)->setChecked(true);
        press(dialog, u"cmdPlay1"_s);
        EXPECT_EQ(readFileBytes(played), expectedWav(11025, 1, 16, whole));
        EXPECT_TRUE(window().soundPlayer().isPlaying());
        // Closed while the loop is still playing, so that the check after the dialog shows that
        // closing stops it.
        press(dialog, u"cmdCancel"_s);
    });
    EXPECT_FALSE(window().soundPlayer().isPlaying()) << "closing the dialog stops the preview";
    EXPECT_EQ(onDisk(0, 1).loopStart, 5) << "a preview writes nothing";

    inDialog(commands().mnuSoundLoopPos, u"frmSaLoopStart"_s, [&](QDialog &dialog) {
        type(dialog, u"txtLoopStart"_s, u"40"_s);
        press(dialog, u"cmdPlay1"_s);
        EXPECT_TRUE(window().soundPlayer().isPlaying());
        press(dialog, u"cmdOK"_s);
    });
    EXPECT_FALSE(window().soundPlayer().isPlaying());
    // OK stops the preview just as Cancel does, but writes the start typed: 40 bytes are sample
    // 20.
    EXPECT_EQ(onDisk(0, 1).loopStart, 20);

    // Previews are of one sound.
    trigger(commands().mnuEditSelectAll);
    inDialog(commands().mnuSoundLoopPos, u"frmSaLoopStart"_s, [&](QDialog &dialog) {
        for (const QString &button : {u"cmdPlay0"_s, u"cmdPlay1"_s, u"cmdStop"_s})
            EXPECT_FALSE(child<QAbstractButton>(dialog, button)->isEnabled())
                << button.toStdString();
        press(dialog, u"cmdCancel"_s);
    });
}

TEST_F(MainWindowSa, CompactPakAsksWithTheBytesItReclaimsAndRewritesThePak) {
    open(sa.audio());
    view()->choose(0, 0);
    // A longer sound moves bank 0 to the end of GENRL, leaving its old place unused; the bank
    // then outgrows the slot, which is asked about too.
    chooser.files.push_back(
        games.write(u"long.wav"_s, expectedWav(22050, 1, 16, QByteArray(1000, 'w'))));
    // One answer for replacing the sound and one for the slot: the bank becomes 1,000 + 300 + 200
    // = 1,500 bytes against a slot of 1,000.
    prompter.answers = {Answer::Yes, Answer::Yes};
    trigger(commands().mnuSoundImport);
    ASSERT_EQ(onDisk(0, 0).size, 1000u);
    const qint64 grown = QFileInfo(sa.pak(u"GENRL"_s)).size();
    // The two questions of the import are dropped, so that the count below is of Compact Pak
    // alone.
    prompter.questions.clear();

    prompter.answers = {Answer::No};
    trigger(commands().mnuFileCompact);
    ASSERT_EQ(prompter.questions.size(), 1u);
    // The unused space is the place bank 0 left: its 600 bytes of samples and the 4,804 bytes it
    // takes besides them.
    EXPECT_EQ(prompter.questions[0].text,
              u"Compacting 'GENRL' reclaims 5,404 bytes no bank uses, by rewriting the pak. Do "
              u"you want to compact it?"_s);
    // The size is compared with the one after the import, since that import is what made the pak
    // longer.
    EXPECT_EQ(QFileInfo(sa.pak(u"GENRL"_s)).size(), grown);
    EXPECT_TRUE(prompter.messages.empty());

    prompter.answers = {Answer::Yes};
    trigger(commands().mnuFileCompact);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"5,404 bytes reclaimed from 'GENRL'."_s);
    EXPECT_EQ(QFileInfo(sa.pak(u"GENRL"_s)).size(), grown - 5404);
    // The window's folder follows the pak: the sound still plays what was imported.
    EXPECT_EQ(onDisk(0, 0).size, 1000u);
    // Compacting moves banks within the pak. Playing shows that the window reads the sound from
    // its new position, since the old one would give other bytes.
    trigger(commands().mnuSoundPlay);
    EXPECT_EQ(readFileBytes(window().state().PlayWavPath),
              expectedWav(22050, 1, 16, QByteArray(1000, 'w')));
    window().commands().mnuPlayStop->trigger();

    // Nothing left to reclaim: said so, nothing asked.
    prompter.questions.clear();
    trigger(commands().mnuFileCompact);
    // An empty list of questions matters as much as the message: the user must not be asked to
    // confirm a rewrite that gains nothing.
    EXPECT_TRUE(prompter.questions.empty());
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second,
              u"'GENRL' has no unused space: there is nothing to reclaim."_s);
}

// Slot 1 of 700 bytes names bank 0 (600 bytes): the bank grows to 700 bytes unasked, and past it
// only after the question naming the slot and both sizes.
TEST_F(MainWindowSa, ABankOutgrowingTheSlotNamingItAsksFirst) {
    // Adds a second slot of 700 bytes and lets it name bank 0. The bank is then measured against
    // this slot and not against the larger one of 1,000. Both changes come before the folder is
    // opened, because the window reads the slots then.
    sa.patch(sa.config(u"BankSlot.dat"_s), 0, saSlotFile({1000, 700}));
    sa.nameSlotBank(1, 0);
    open(sa.audio());
    view()->choose(0, 2);
    EXPECT_EQ(panel(3), u"100 bytes under slot 1, its own"_s);
    // Replaces sound 3 with a sound of the given length in bytes. The questions are cleared first,
    // so each count below belongs to one import.
    const auto importOf = [&](int length, std::initializer_list<Answer> answers) {
        chooser.files.push_back(
            games.write(u"new.wav"_s, expectedWav(44100, 1, 16, QByteArray(length, 'w'))));
        prompter.questions.clear();
        prompter.answers = answers;
        trigger(commands().mnuSoundImport);
    };
    // 100 + 300 + 300 = 700 bytes fill the slot exactly. A full slot is still within its limit, so
    // nothing is asked about it.
    importOf(300, {Answer::Yes});
    EXPECT_EQ(prompter.questions.size(), 1u) << "only whether to replace the sound";
    EXPECT_EQ(onDisk(0, 2).size, 300u);
    EXPECT_EQ(panel(3), u"0 bytes under slot 1, its own"_s);

    const auto files = filesBelow(sa.audio());
    // One sample more makes 702 bytes. The first answer agrees to replace the sound, the second
    // refuses to outgrow the slot, and the refusal must undo nothing because nothing has been
    // written yet.
    importOf(302, {Answer::Yes, Answer::No});
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[1].text,
              u"This change makes bank 0 ('GENRL') 702 bytes, 2 bytes larger than its own slot in "
              u"'BankSlot.dat', slot 1 of 700 bytes: the game loads it there and overwrites the "
              u"slots after it. Change it anyway?"_s);
    EXPECT_EQ(filesBelow(sa.audio()), files);
    EXPECT_EQ(soundCell(2, 0), u"300 bytes"_s);
    importOf(302, {Answer::Yes, Answer::Yes});
    EXPECT_EQ(onDisk(0, 2).size, 302u);
    // Once accepted, the panel gives the excess, 702 - 700, and says "over" in place of "under".
    EXPECT_EQ(panel(3), u"2 bytes over slot 1, its own"_s);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
}

TEST_F(MainWindowSa, ImportFolderAppliesWhatExportAllWroteOfTheBankAndRefusesABadFolder) {
    open(sa.audio());
    view()->choose(0, 1);
    // Every file of the folder as it was, to show that importing an unedited export writes nothing
    // at all.
    const auto files = filesBelow(sa.audio());
    QTemporaryDir bank;
    chooser.files.push_back(bank.path());
    trigger(commands().mnuFileExportAll);
    // Export All reports what it wrote; that message is not part of the counts below.
    prompter.messages.clear();

    // What the bank holds already changes nothing and asks nothing.
    chooser.files.push_back(bank.path());
    trigger(commands().mnuFileImportFolder);
    EXPECT_TRUE(prompter.questions.empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"No sound of bank 0 differs from '"_s +
                                               QDir::toNativeSeparators(bank.path()) +
                                               u"': nothing was changed."_s);
    EXPECT_EQ(filesBelow(sa.audio()), files);

    // A headroom edited in the manifest is asked about and written.
    const QString csv = QDir(bank.path()).filePath(u"sounds.csv"_s);
    {
        // Sound 2 is the one sound with a headroom of -1.50, so the replacement changes a single
        // row. The commas around the number keep it from matching inside another value.
        const QByteArray edited = readFileBytes(csv).replace(",-1.50,", ",-2.00,");
        // The inner block closes the file at its end, which puts the text on disk before the
        // import reads it.
        QFile rewritten(csv);
        ASSERT_TRUE(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rewritten.write(edited);
    }
    chooser.files.push_back(bank.path());
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuFileImportFolder);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(
        prompter.questions[0].text.startsWith(u"Do you want to replace 1 sound of bank 0"_s));
    // The first message is still the one from the import that changed nothing.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second, u"1 sound of bank 0 changed from '"_s +
                                               QDir::toNativeSeparators(bank.path()) +
                                               u"', 2 unchanged."_s);
    EXPECT_EQ(onDisk(0, 1).headroom, -200);
    EXPECT_EQ(soundCell(1, 3), u"-2.00 dB"_s);
    // Reading the folder anew after the import must not lose the choice of sound.
    EXPECT_EQ(view()->currentSound(), 1);
    const auto changed = filesBelow(sa.audio());
    prompter.messages.clear();

    // A row naming a sound the bank lacks refuses the folder, said once, nothing asked.
    QFile manifest(QDir(bank.path()).filePath(u"sounds.csv"_s));
    ASSERT_TRUE(manifest.open(QIODevice::Append));
    manifest.write("4,001.wav,22050,,0.00,16,1\r\n");
    manifest.close();
    chooser.files.push_back(bank.path());
    trigger(commands().mnuFileImportFolder);
    // Still the question of the import before: the bad row is found before anything is asked, and
    // the good rows are not applied on their own.
    EXPECT_EQ(prompter.questions.size(), 1u);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].second.contains(
        u"sounds.csv, line 5: bank 0 has no sound '4'; its sounds are numbered 1 to 3"_s))
        << prompter.messages[0].second.toStdString();
    EXPECT_EQ(filesBelow(sa.audio()), changed);
}

// With a pak chosen, Import Folder takes what Export All wrote of the pak, its banks in one change.
TEST_F(MainWindowSa, ImportFolderOfAPakAppliesTheFoldersOfItsBanks) {
    open(sa.audio());
    // Row 1 of the tree is GENRL. Choosing the pak instead of a bank makes both Export All and
    // Import Folder work on its banks together.
    banks()->setCurrentIndex(banks()->model()->index(1, 0));
    ASSERT_TRUE(commands().mnuFileImportFolder->isEnabled());
    QTemporaryDir pak;
    chooser.files.push_back(pak.path());
    trigger(commands().mnuFileExportAll);
    prompter.messages.clear();
    const QString csv = QDir(pak.path()).filePath(u"Bank 000/sounds.csv"_s);
    {
        // Edits sound 2 of bank 0 alone. Bank 2 has no sounds, so the counts expected below are 1
        // changed and 2 unchanged.
        const QByteArray edited = readFileBytes(csv).replace(",-1.50,", ",-2.00,");
        QFile rewritten(csv);
        ASSERT_TRUE(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rewritten.write(edited);
    }
    chooser.files.push_back(pak.path());
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuFileImportFolder);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(prompter.questions[0].text.startsWith(
        u"Do you want to replace 1 sound of 1 bank of 'GENRL' with the files of '"_s))
        << prompter.questions[0].text.toStdString();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"1 sound of 1 bank of 'GENRL' changed from '"_s +
                                               QDir::toNativeSeparators(pak.path()) +
                                               u"', 2 unchanged."_s);
    EXPECT_EQ(onDisk(0, 1).headroom, -200);
    view()->choose(0, 1);
    EXPECT_EQ(soundCell(1, 3), u"-2.00 dB"_s);
}

TEST_F(MainWindowSa, TheWaveformShowsTheSelectedSoundFromItsPakWithItsLoopStartOnly) {
    open(sa.audio());
    WaveformView *waveform = view()->waveformView();
    EXPECT_TRUE(waveform->isVisible());
    // The samples arrive later, through the event loop, so the wait is for the signal that follows
    // the choice. Choosing a sound that is already shown might give no signal, which is why the
    // calls go from one bank to another.
    const auto chooseAndWait = [&](int bank, int sound) {
        QSignalSpy shown(waveform, &WaveformView::soundShown);
        view()->choose(bank, sound);
        ASSERT_TRUE(shown.wait(5000));
    };
    chooseAndWait(0, 1);
    ASSERT_NE(waveform->samples(), nullptr);
    EXPECT_EQ(waveform->samples()->bytes, samplesOf(0, 1, 150));
    EXPECT_EQ(waveform->samples()->sampleRate, 11025);
    // The loop runs from its start to the sound's end; its start marker is dragged (Shift: no
    // snapping) and written where it is let go.
    EXPECT_EQ(waveform->loopFrames(), (SampleLoop{5, 150}));
    // Sends one mouse event at the place where a given sample is drawn, so the drag does not
    // depend on the width of the view. The release reports no button as held, as Qt does for a
    // real one.
    const auto send = [&](QEvent::Type type, double frame) {
        const QPointF at(waveform->xOf(frame), waveform->height() / 3);
        QMouseEvent event(type, at, waveform->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::ShiftModifier);
        QApplication::sendEvent(waveform, &event);
    };
    send(QEvent::MouseButtonPress, 5);
    EXPECT_TRUE(waveform->isDragging());
    send(QEvent::MouseMove, 100);
    send(QEvent::MouseButtonRelease, 100);
    // The pointer's place becomes a whole sample, so the start may be a sample or two away from
    // 100. What was written must still equal what is drawn, exactly.
    const int64_t dropped = waveform->loopFrames()->start;
    EXPECT_NEAR(double(dropped), 100, 2);
    EXPECT_EQ(onDisk(0, 1).loopStart, dropped);
    EXPECT_EQ(soundCell(1, 2), QString::number(dropped * 2) + u" bytes"_s);
    // Moving the start leaves the end alone, at the sound's last sample.
    EXPECT_EQ(waveform->loopFrames()->end, 150);

    chooseAndWait(1, 0);
    EXPECT_EQ(waveform->samples()->bytes, samplesOf(1, 0, 20));
    // Bank 1's sound was written with loop start -1, so it has no loop to draw.
    EXPECT_FALSE(waveform->loopFrames().has_value());

    // A loop start changed is drawn again without reading the sound anew.
    chooseAndWait(0, 1);
    ASSERT_TRUE(waveform->loopFrames().has_value());
    inDialog(commands().mnuSoundLoopPos, u"frmSaLoopStart"_s, [&](QDialog &dialog) {
        type(dialog, u"txtLoopStart"_s, u"100"_s);
        press(dialog, u"cmdOK"_s);
    });
    // 100 bytes are sample 50. No wait comes before this check: the new loop must be there as soon
    // as the dialog has closed.
    EXPECT_EQ(waveform->loopFrames(), (SampleLoop{50, 150}));

    trigger(commands().mnuEditSelectAll);
    EXPECT_EQ(waveform->text(), WaveformView::severalSoundsText());
    trigger(commands().mnuPlayWaveform);
    EXPECT_FALSE(waveform->isVisible());
}

TEST_F(MainWindowSa, CheckListsTheFindingsAndALineChoosesItsBankAndSound) {
    open(sa.audio());
    bool checked = false;
    // The command does not return until its dialog closes, so the steps are queued first and run
    // inside the dialog's own event loop. The flag is set last, which makes the check after the
    // command fail if the steps stopped early.
    QTimer::singleShot(0, [&] {
        auto *dialog = window().findChild<CheckDialog *>();
        ASSERT_NE(dialog, nullptr);
        QListWidget *lines = dialog->lines();
        ASSERT_EQ(lines->count(), 1);
        EXPECT_EQ(lines->item(0)->text(), u"No problems found."_s);
        dialog->reject();
        checked = true;
    });
    trigger(commands().mnuFileCheck);
    EXPECT_TRUE(checked);

    // Sound 3 of bank 0 at a rate of 0 Hz.
    sa.patch(sa.pak(u"GENRL"_s), 4 + 2 * 12 + 8, QByteArray(2, '\0'));
    // The patch lands on byte 36 of GENRL, which begins with bank 0: 4 bytes come before the
    // records, two records of 12 bytes are skipped, and the two bytes of the rate are at byte 8 of
    // the third. The folder is opened again so that the window reads the new rate.
    open(sa.audio());
    checked = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = window().findChild<CheckDialog *>();
        ASSERT_NE(dialog, nullptr);
        QListWidget *lines = dialog->lines();
        ASSERT_EQ(lines->count(), 2);
        EXPECT_EQ(lines->item(0)->text(),
                  u"Sound 3 of bank 0's sample rate is 0 Hz: the game divides by it."_s);
        // Stands for a double click on the finding, which must choose the bank and the sound it
        // speaks of.
        emit lines->itemDoubleClicked(lines->item(0));
        dialog->reject();
        checked = true;
    });
    trigger(commands().mnuFileCheck);
    EXPECT_TRUE(checked);
    EXPECT_EQ(view()->currentBank(), 0);
    EXPECT_EQ(view()->currentSound(), 2);
}

TEST_F(MainWindowSa, TheFilterKeepsTheSoundsOfATypedNumberRateOrSize) {
    open(sa.audio());
    view()->choose(0);
    QLineEdit *field = view()->filterField();
    // Lists the numbers of the rows shown, which tells which sounds the filter kept.
    const auto shown = [&] {
        QStringList indexes;
        for (int row = 0; row < sounds()->model()->rowCount(); ++row)
            indexes << soundCell(row, 4);
        return indexes;
    };
    // 11025 is the rate of sound 2 alone, typed without the separator and unit that the list
    // shows.
    QTest::keyClicks(field, u"11025"_s);
    EXPECT_EQ(shown(), QStringList{u"2"_s});
    // Numbers fit as a whole: "3" keeps sound 3 but not sound 2, though its size is 300 bytes. The
    // same sound 3 then answers to its size, 200.
    field->setText(u"3"_s);
    EXPECT_EQ(shown(), QStringList{u"3"_s});
    field->setText(u"200"_s);
    EXPECT_EQ(shown(), QStringList{u"3"_s});
    field->setText(u"7"_s);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(commands().mnuSoundPlay->isEnabled());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(shown(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

// The sound's samples where the folder's header puts them.
QByteArray samplesOnDisk(const QString &audio, int bank, int index) {
    // Reads the bytes straight from the pak, through the place the folder's header gives for the
    // bank. A pak that cannot be opened or positioned gives no bytes, as a cleared sound does.
    const SaFolder folder = readSaFolder(audio).value();
    const SaBank &shown = folder.banks[bank];
    QFile pak(folder.paks[shown.place.pak].path);
    if (!pak.open(QIODevice::ReadOnly) || !pak.seek(shown.soundStart(index)))
        return {};
    return pak.read(shown.sounds[index].size);
}

TEST_F(MainWindowSa, RestoreBringsBackTheSelectedSoundsAndRestoreAllTheBankOrThePak) {
    open(sa.audio());
    view()->choose(0);
    // Changes both paks before restoring, so that each restore can be seen to reach just as far as
    // it should: one sound, then one bank, then one pak.
    trigger(commands().mnuEditSelectAll);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundClear);
    view()->choose(1, 0);
    inDialog(commands().mnuSoundHeadroom, u"frmSaHeadroom"_s, [&](QDialog &dialog) {
        type(dialog, u"txtHeadroom"_s, u"-9"_s);
        press(dialog, u"cmdOK"_s);
    });
    ASSERT_EQ(onDisk(1, 0).headroom, -900);
    // The questions of the preparation are dropped, so the counts below start with Restore.
    prompter.questions.clear();

    // One sound, after the other games' question: its samples, rate, loop start and headroom.
    view()->choose(0, 1);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestore);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure want to restore 'sound 2 of bank 0'?"_s);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    EXPECT_EQ(QStringList({soundCell(1, 0), soundCell(1, 1), soundCell(1, 2), soundCell(1, 3)}),
              (QStringList{u"300 bytes"_s, u"11,025 Hz"_s, u"10 bytes"_s, u"-1.50 dB"_s}));
    EXPECT_EQ(samplesOnDisk(sa.audio(), 0, 1), samplesOf(0, 1, 150));
    EXPECT_EQ(view()->selectedSounds(), std::vector<int>{1});
    // Sound 1 was cleared too but was not selected, so restoring sound 2 must leave it empty.
    EXPECT_EQ(onDisk(0, 0).size, 0u);

    // The bank chosen: all its sounds, after the question Restore All asks of the other games.
    prompter.answers = {Answer::No};
    trigger(commands().mnuSoundRestoreAll);
    // Answered No, the second question leaves the sound as empty as before.
    EXPECT_EQ(onDisk(0, 0).size, 0u);
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[1].text, u"Are you sure want to restore all the sounds?"_s);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestoreAll);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(samplesOnDisk(sa.audio(), 0, index), samplesOnDisk(backup(), 0, index)) << index;
    EXPECT_EQ(soundCell(0, 0), u"100 bytes"_s);
    EXPECT_EQ(onDisk(1, 0).headroom, -900) << "another pak's bank";

    // A pak chosen: every bank of it.
    banks()->setCurrentIndex(banks()->model()->index(0, 0));
    // Row 0 is FEET. With a pak chosen no sound is selected, so Restore is off while Restore All
    // takes the pak's banks.
    ASSERT_EQ(view()->currentBank(), -1);
    EXPECT_FALSE(commands().mnuSoundRestore->isEnabled());
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestoreAll);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    // The headroom the fixture gave this sound, in place of the -900 set above.
    EXPECT_EQ(onDisk(1, 0).headroom, 0);
}

TEST_F(MainWindowSa, UndoAndRedoNameTheChangeAndBringBackTheFolder) {
    open(sa.audio());
    EXPECT_FALSE(commands().mnuEditUndo->isEnabled());
    EXPECT_EQ(commands().mnuEditUndo->toolTip(), u"There is nothing to undo."_s);
    // The content of the whole folder, so that undo is held to every file and not just to the pak
    // it changed.
    const auto before = filesBelow(sa.audio());
    view()->choose(0, 1);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundClear);
    const auto cleared = filesBelow(sa.audio());
    ASSERT_NE(cleared, before);
    EXPECT_TRUE(commands().mnuEditUndo->isEnabled());
    // The menu text carries an ampersand that marks its access key; the tooltip has the same words
    // without it.
    EXPECT_EQ(commands().mnuEditUndo->text(), u"U&ndo Clear 'Bank 0, sound 2'"_s);
    EXPECT_EQ(commands().mnuEditUndo->toolTip(), u"Undo Clear 'Bank 0, sound 2'"_s);

    trigger(commands().mnuEditUndo);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    EXPECT_EQ(filesBelow(sa.audio()), before);
    EXPECT_EQ(soundCell(1, 0), u"300 bytes"_s);
    // The sound that was changed is selected again, so the user sees what the undo brought back.
    EXPECT_EQ(view()->selectedSounds(), std::vector<int>{1});
    EXPECT_EQ(commands().mnuEditRedo->text(), u"Re&do Clear 'Bank 0, sound 2'"_s);
    trigger(commands().mnuEditRedo);
    EXPECT_EQ(filesBelow(sa.audio()), cleared);
    EXPECT_EQ(soundCell(1, 0), u"0 bytes"_s);

    // Another program grows a pak: the change no longer leads back.
    QFile feet(sa.pak(u"FEET"_s));
    // The change was made in GENRL, but growing FEET blocks the undo as well: the state of the
    // whole folder counts, not that of one pak.
    ASSERT_TRUE(feet.open(QIODevice::Append));
    feet.write("more");
    feet.close();
    view()->choose(0, 2);
    EXPECT_FALSE(commands().mnuEditUndo->isEnabled());
    EXPECT_EQ(commands().mnuEditUndo->toolTip(),
              u"The folder was changed outside Sondrel after this change."_s);
}

TEST_F(MainWindowSa, TheHistoryDialogGoesBackToBeforeAChosenChangeOfTheFolder) {
    open(sa.audio());
    const auto before = filesBelow(sa.audio());
    // Clears sound 2 and then sound 3, with one answer queued for each, to make two entries in the
    // history.
    for (const int sound : {1, 2}) {
        view()->choose(0, sound);
        prompter.answers = {Answer::Yes};
        trigger(commands().mnuSoundClear);
    }
    ASSERT_TRUE(commands().mnuEditHistory->isEnabled());
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<HistoryDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *rows = dialog->findChild<QTreeWidget *>(u"lvwHistory"_s);
        ASSERT_EQ(rows->topLevelItemCount(), 2);
        // The newest change stands first, so row 0 is sound 3 and row 1 is sound 2.
        EXPECT_EQ(rows->topLevelItem(0)->text(1), u"Clear 'Bank 0, sound 3'"_s);
        EXPECT_EQ(rows->topLevelItem(1)->text(1), u"Clear 'Bank 0, sound 2'"_s);
        // Going back to before the older change has to undo the newer one too, as row 0 then
        // shows.
        rows->setCurrentItem(rows->topLevelItem(1));
        dialog->findChild<QPushButton *>(u"cmdGoBack"_s)->click();
        EXPECT_EQ(rows->topLevelItem(0)->text(1), u"Clear 'Bank 0, sound 3' (undone)"_s);
        dialog->reject();
    });
    trigger(commands().mnuEditHistory);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().second.toStdString();
    EXPECT_EQ(filesBelow(sa.audio()), before);
    EXPECT_EQ(soundCell(1, 0), u"300 bytes"_s);
    EXPECT_EQ(soundCell(2, 0), u"200 bytes"_s);
    // Redo goes forward from the oldest undone change, so it offers sound 2 first although sound 3
    // was undone first.
    EXPECT_EQ(commands().mnuEditRedo->text(), u"Re&do Clear 'Bank 0, sound 2'"_s);
}

TEST_F(MainWindowSa, WithoutABackupRestoreSaysSoAndTheFirstChangeWarnsUntilTheWizardFindsOne) {
    // Takes away the backup that the fixture registered, before the folder is opened.
    SettingsStore().save(settings::BackupDirSA, QString());
    open(sa.audio());
    view()->choose(0, 1);
    trigger(commands().mnuSoundRestore);
    trigger(commands().mnuSoundRestoreAll);
    // Each of the two commands gives its own message and stops there, without asking whether to
    // restore.
    ASSERT_EQ(prompter.messages.size(), 2u);
    for (const auto &[icon, text] : prompter.messages)
        EXPECT_EQ(text, u"The backups for this file could not be found. Please run the "
                        "appropriate Backup Wizard from the File menu."_s);
    EXPECT_TRUE(prompter.questions.empty());

    // The warning the other games ask, naming San Andreas's wizard; Cancel writes nothing.
    const auto files = filesBelow(sa.audio());
    trigger(commands().mnuSoundClear);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].buttons, QuestionButtons::OkCancel);
    EXPECT_TRUE(prompter.questions[0].text.startsWith(
        u"WARNING! The backups for this file could not be found."_s));
    EXPECT_TRUE(prompter.questions[0].text.contains(
        u"You MUST run the San Andreas Backup Wizard from the File menu if you want to restore "
        "the original San Andreas sounds."_s));
    EXPECT_EQ(filesBelow(sa.audio()), files);
    inDialog(commands().mnuSoundHeadroom, u"frmSaHeadroom"_s, [&](QDialog &dialog) {
        type(dialog, u"txtHeadroom"_s, u"-2"_s);
        press(dialog, u"cmdOK"_s);
    });
    // The warning comes again for another command, because it was not accepted the first time.
    EXPECT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(filesBelow(sa.audio()), files);

    // Once accepted it is not asked again for the folder.
    prompter.answers = {Answer::Ok, Answer::Yes};
    // The first answer accepts the warning and the second agrees to clear the sound.
    trigger(commands().mnuSoundClear);
    EXPECT_EQ(onDisk(0, 1).size, 0u);
    prompter.answers = {Answer::Yes};
    view()->choose(0, 0);
    trigger(commands().mnuSoundClear);
    EXPECT_EQ(onDisk(0, 0).size, 0u);
    // Two warnings refused, one accepted, and two questions about clearing make five; a repeated
    // warning would make six.
    EXPECT_EQ(prompter.questions.size(), 5u);

    // San Andreas's wizard registers the backup: Restore finds it at once.
    inDialog(commands().mnuFileBackupSA, u"frmBackupWizard"_s, [&](QDialog &dialog) {
        press(dialog, u"cmdNext"_s); // "Yes, I have"
        dialog.findChild<FolderBrowser *>()->moveTo(backup());
        press(dialog, u"cmdNext"_s);
        press(dialog, u"cmdNext"_s); // read-only
        press(dialog, u"cmdNext"_s); // Finish
    });
    // The folder is still open, so the session must take up the new backup without being opened
    // again.
    EXPECT_EQ(window().state().session.changes.BankBackupBase, backup());
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestore);
    // The two messages from the start of the test and no more: this Restore found its backup.
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(samplesOnDisk(sa.audio(), 0, 0), samplesOf(0, 0, 50));
}

TEST_F(MainWindowSa, ABrokenFolderIsRefusedAndABankOpensInItsPlace) {
    QFile::resize(sa.config(u"BankSlot.dat"_s), 3);
    open(sa.config(u"BankLkup.dat"_s));
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The file at fault is named, BankSlot.dat, and not BankLkup.dat, which was the one chosen to
    // open the folder.
    EXPECT_TRUE(prompter.messages[0].second.startsWith(
        u"Cannot read '"_s + QDir::toNativeSeparators(sa.config(u"BankSlot.dat"_s)) + u"': "_s));
    EXPECT_FALSE(view()->isOpen());
    EXPECT_EQ(window().windowTitle(), u"Sondrel"_s);

    sa.patch(sa.config(u"BankSlot.dat"_s), 0, saSlotFile({1000}));
    open(sa.audio());
    // Still the one message from the failed attempt: the repaired folder opens without another.
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(view()->isOpen());
    open(games.writeBank(u"wil.sdt"_s, backToBack({8})));
    // One window shows either a folder or a bank, so opening the bank closes the folder and brings
    // the bank's own list to the front.
    EXPECT_FALSE(view()->isOpen());
    EXPECT_EQ(window().windowTitle(), u"wil - Sondrel"_s);
    EXPECT_EQ(list()->model()->rowCount(), 1);
    EXPECT_TRUE(list()->isVisible());
}

} // namespace

} // namespace sondrel
