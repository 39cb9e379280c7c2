/*
 * Exercises the commands that work on a whole folder of sounds, Export All, Import Folder and
 * Remove Mod, and a rewrite large enough to run as long work. The fixture opens a bank of three
 * sounds; a test queues folders in the chooser and answers in the prompter, triggers a command,
 * then compares files, rows, questions and messages. An export writes the WAV files and the
 * sounds.csv that an import reads back, so several tests export first and edit the folder in
 * between. A triggered command returns to the test when its work has ended, while the prompter's
 * hook runs in the middle of it.
 */
#include "audio/smpl_chunk.h"
#include "settings/settings_store.h"
#include "support/wav_bytes.h"
#include "support/window_fixture.h"
#include "ui/progress_dialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

// Gives a test an open bank with sounds of 100, 200 and 300 bytes, so their samples start at
// offsets 0, 100 and 300 of ste.raw. No backup folder is set, and tests that need one save it and
// open the bank again.
class MainWindowBatch : public WindowTest {
protected:
    MainWindowBatch() {
        program.write(u"ste.sdf"_s, "Door: open?\nEngine\nHorn\n");
        std::vector<TestRecord> records = backToBack({100, 200, 300});
        // Horn is the one sound given a loop, from byte 10 to byte 250 of its 300; the import
        // tests change these two numbers.
        records[2].loopStart = 10;
        records[2].loopEnd = 250;
        open(games.writeBank(u"ste.sdt"_s, records));
    }
    // The folder is queued before the trigger, because the command asks the chooser while it runs.
    void exportAll() {
        chooser.files.push_back(out.folder());
        trigger(commands().mnuFileExportAll);
    }
    void importFolder() {
        chooser.files.push_back(out.folder());
        trigger(commands().mnuFileImportFolder);
    }
    // Joins the table and the samples, so a change to either file shows in one comparison.
    QByteArray bankBytes() {
        return readFileBytes(games.path(u"ste.sdt"_s)) + readFileBytes(games.path(u"ste.raw"_s));
    }
    BankFolder out;
};

TEST_F(MainWindowBatch, ExportAllWritesEverySoundIntoTheChosenFolder) {
    exportAll();
    EXPECT_EQ(chooser.titles.last(), u"Export All"_s);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Information);
    EXPECT_EQ(prompter.messages[0].second, u"3 sounds and sounds.csv written to '"_s +
                                               QDir::toNativeSeparators(out.folder()) + u"'."_s);
    // The number counts from 1 and is padded to four digits. In "Door: open?" the colon becomes a
    // hyphen and the question mark a dot, and with the extension added the name ends in two dots.
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::Files),
              QStringList({u"0001 Door- open..wav"_s, u"0002 Engine.wav"_s, u"0003 Horn.wav"_s,
                           u"sounds.csv"_s}));
    // Horn is the last sound, so its samples run from 100 + 200 = 300 to the end of the file.
    EXPECT_EQ(readFileBytes(out.path(u"0003 Horn.wav"_s)),
              expectedWav(22050, 1, 16, readFileBytes(games.path(u"ste.raw"_s)).mid(300)));
    // Commands are back once the work has ended, and the chooser starts where it was left.
    EXPECT_TRUE(action(u"mnuFileOpen"_s)->isEnabled());
    EXPECT_TRUE(action(u"mnuFileExportAll"_s)->isEnabled());
    exportAll();
    EXPECT_EQ(chooser.folders.last(), out.folder() + u'/');
    // The first export into the empty folder asked nothing, so the one question belongs to the
    // second.
    EXPECT_EQ(prompter.questions.size(), 1u); // the files are there now
}

TEST_F(MainWindowBatch, ExportAllsTickWritesOnlyTheSoundsThatDifferFromTheBackup) {
    // Scripts how the user leaves the tick box; shownTicks records how the box stood when the
    // chooser opened.
    chooser.ticks = {true};
    exportAll();
    ASSERT_EQ(chooser.tickTexts.size(), 1);
    EXPECT_EQ(chooser.tickTexts[0],
              u"Only the sounds that differ from the &backup (a mod for Import Folder)"_s);
    EXPECT_FALSE(chooser.shownTicks[0]);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"The backups for this file could not be found."_s);
    // With nothing to compare against, the export stops before it writes even sounds.csv.
    EXPECT_TRUE(QDir(out.folder()).isEmpty());

    // The backup's sound 3 has other loop points; the tick stays as it was left.
    std::vector<TestRecord> original = backToBack({100, 200, 300});
    BankFolder backups;
    backups.writeBank(u"ste.sdt"_s, original);
    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    // Opened again so that the window looks for the backup in the folder just saved.
    open(games.path(u"ste.sdt"_s));
    exportAll();
    // No new tick was scripted, so the box coming up ticked shows that the choice is kept between
    // exports.
    EXPECT_TRUE(chooser.shownTicks[1]);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second, u"1 sound and sounds.csv written to '"_s +
                                               QDir::toNativeSeparators(out.folder()) + u"'."_s);
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::Files),
              QStringList({u"0003 Horn.wav"_s, u"sounds.csv"_s}));

    chooser.ticks = {false};
    prompter.answers = {Answer::Yes}; // the files there are replaced
    exportAll();
    // Three sounds and sounds.csv: without the tick, the sounds equal to the backup are written
    // too.
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::Files).size(), 4);
}

TEST_F(MainWindowBatch, CommandsWaitWhileTheWorkRunsAndTheWindowStaysOpen) {
    // Fills the folder, so that the second export finds files there and has to ask.
    exportAll();
    bool onWindowThread = false;
    bool commandsDisabled = false;
    bool closeRefused = false;
    // Runs while the question is open, when the work is waiting for its answer, so the window can
    // be examined in the middle of a command. The findings go into locals and are checked once the
    // command has returned.
    prompter.whileAsking = [&] {
        onWindowThread = QThread::currentThread() == window().thread();
        commandsDisabled = !commands().mnuFileOpen->isEnabled() &&
                           !commands().mnuFileExportAll->isEnabled() &&
                           !commands().mnuPlayAutoPlay->isEnabled();
        // close() returns false when the window refuses to close.
        closeRefused = !window().close();
    };
    prompter.answers = {Answer::Yes};
    exportAll(); // asks, from the work, before replacing the files
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(onWindowThread);
    EXPECT_TRUE(commandsDisabled);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(commands().mnuFileOpen->isEnabled());
    EXPECT_TRUE(commands().mnuPlayAutoPlay->isEnabled());
}

TEST_F(MainWindowBatch, ExportAllThenImportFolderUneditedChangesNoByte) {
    const QByteArray before = bankBytes();
    exportAll();
    importFolder();
    EXPECT_EQ(chooser.titles.last(), u"Import Folder"_s);
    EXPECT_TRUE(prompter.questions.empty()); // nothing to change, nothing to ask
    // The first message is the export's, the second the import's.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second,
              u"Nothing changed: the 3 sounds of sounds.csv are as the bank has them."_s);
    EXPECT_EQ(bankBytes(), before);
}

TEST_F(MainWindowBatch, ImportFolderAppliesEditedSoundsAndFieldsAfterOneQuestion) {
    exportAll();
    // A new take of the engine, and a loop for the horn edited in the manifest.
    out.write(u"0002 Engine.wav"_s, expectedWav(11025, 1, 16, QByteArray(50, 'e')));
    QByteArray manifest = readFileBytes(out.path(u"sounds.csv"_s));
    // Start and end stand side by side in Horn's row, and the commas around them keep the match
    // from falling inside longer numbers.
    manifest.replace(",10,250,", ",20,200,");
    out.write(u"sounds.csv"_s, manifest);

    // Yes starts the batch, and Ok goes on without backups.
    prompter.answers = {Answer::Yes, Answer::Ok};
    importFolder();
    ASSERT_EQ(prompter.questions.size(), 2u); // the batch's question, then the missing backups
    EXPECT_EQ(prompter.questions[0].text,
              u"Are you sure you want to change 2 sounds with the files of '"_s +
                  QDir::toNativeSeparators(out.folder()) + u"'?"_s);
    // Engine has new samples, Horn a new loop, and Door is as it was.
    EXPECT_EQ(prompter.messages.back().second,
              u"1 sound replaced, 1 loop points changed, 1 unchanged"_s);
    EXPECT_EQ(cell(1, 1), u"50 bytes"_s);
    EXPECT_EQ(cell(1, 2), u"11,025 Hz"_s);
    EXPECT_EQ(cell(2, 4), u"20 bytes"_s);
    EXPECT_EQ(cell(2, 5), u"200 bytes"_s);
    const QByteArray raw = readFileBytes(games.path(u"ste.raw"_s));
    // Engine shrinks from 200 to 50 bytes, which makes 100 + 50 + 300 = 450. It still starts at
    // 100, behind Door.
    EXPECT_EQ(raw.size(), 450);
    EXPECT_EQ(raw.mid(100, 50), QByteArray(50, 'e'));
}

TEST_F(MainWindowBatch, ImportFolderAsksAboutAFilesOwnLoopAndTheRowFollows) {
    exportAll();
    // The horn's samples as they are, looped from frame 20 to 100 in a sample editor.
    const QByteArray samples = readFileBytes(games.path(u"ste.raw"_s)).mid(300);
    // The chunk counts in frames and the bank in bytes. A 16-bit mono frame has 2 bytes, so the
    // loop from 20 to 100 becomes 40 to 200 in the question and in the row.
    out.write(u"0003 Horn.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 22050, 16)) +
                                       chunk("data", samples) + smplChunk(22050, {20, 100})));

    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Ok};
    importFolder();
    ASSERT_EQ(prompter.questions.size(), 3u); // the batch, the loop, the missing backups
    EXPECT_EQ(prompter.questions[1].text, u"'0003 Horn.wav' has a loop from 40 to 200. Use it?"_s);
    // The samples equal the bank's, so Horn counts as a changed loop and not as a replaced sound.
    // The manifest still says 10 to 250, and the Yes lets the file's own loop win over it.
    EXPECT_EQ(prompter.messages.back().second, u"1 loop points changed, 2 unchanged"_s);
    EXPECT_EQ(cell(2, 4), u"40 bytes"_s);
    EXPECT_EQ(cell(2, 5), u"200 bytes"_s);
}

TEST_F(MainWindowBatch, RemoveModBringsBackTheModsSoundFromTheBackupAfterOneQuestion) {
    // The bank as it is now is the game's own, kept as its backup.
    BankFolder backups;
    // Copied byte for byte, so that the backup keeps Horn's loop too and the bank can be compared
    // whole at the end.
    for (const QString &name : {u"ste.sdt"_s, u"ste.raw"_s})
        backups.write(name, readFileBytes(games.path(name)));
    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    open(games.path(u"ste.sdt"_s));
    const QByteArray original = bankBytes();
    exportAll();
    out.write(u"0002 Engine.wav"_s, expectedWav(22050, 1, 16, QByteArray(50, 'e')));
    // One answer is enough here, as there are backups and so no warning about missing ones.
    prompter.answers = {Answer::Yes};
    importFolder();
    ASSERT_EQ(cell(1, 1), u"50 bytes"_s);

    // The folder just imported now serves as the mod to remove.
    chooser.files.push_back(out.folder());
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuFileRemoveMod);
    EXPECT_EQ(chooser.titles.last(), u"Remove Mod"_s);
    ASSERT_EQ(prompter.questions.size(), 2u);
    // The folder holds three sounds, but Engine alone differs from the backup, and the question
    // speaks of one sound.
    EXPECT_EQ(prompter.questions[1].text,
              u"Are you sure you want to restore the sound of the mod '"_s +
                  QDir::toNativeSeparators(out.folder()) + u"' from the backup?"_s);
    EXPECT_EQ(cell(1, 1), u"200 bytes"_s);
    // Engine is back to 200 bytes and Horn back at offset 300, so both files match the state
    // before the import.
    EXPECT_EQ(bankBytes(), original);
    EXPECT_TRUE(commands().mnuFileRemoveMod->isEnabled());
}

TEST_F(MainWindowBatch, ImportFolderRefusesTheWholeBatchListingEveryProblem) {
    exportAll();
    const QByteArray before = bankBytes();
    // An 8-bit file is the first problem; the path leading out of the folder, put into Horn's row
    // below, is the second.
    out.write(u"0001 Door- open..wav"_s, expectedWav(8000, 1, 8, "xx"));
    QByteArray manifest = readFileBytes(out.path(u"sounds.csv"_s));
    manifest.replace("3,0003 Horn.wav", "3,../x.wav");
    out.write(u"sounds.csv"_s, manifest);

    importFolder();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].first, MessageIcon::Exclamation);
    const QString text = prompter.messages[1].second;
    // Both problems are counted, so the check goes on after the first one it meets.
    EXPECT_TRUE(text.startsWith(u"Nothing was changed: 2 problems were found."_s));
    EXPECT_TRUE(
        text.contains(u"sounds.csv, line 4: the file '../x.wav' lies outside the folder"_s));
    EXPECT_TRUE(text.contains(u"sounds.csv, line 2: '0001 Door- open..wav': "_s));
    EXPECT_EQ(bankBytes(), before);
}

TEST_F(MainWindowBatch, ALargeRewriteRunsAsLongWorkAndItsCancelChangesNothing) {
    // Above 50 MB: the rewrite runs off the window's thread, with the progress dialog.
    program.write(u"sfx.sdf"_s, "Big\nBigger\n");
    // Two sounds of 30,000,000 bytes make a raw file of 60,000,000.
    open(games.writeBank(u"sfx.sdt"_s, backToBack({30'000'000, 30'000'000})));
    const QByteArray sdtBefore = readFileBytes(games.path(u"sfx.sdt"_s));
    const QByteArray rawBefore = readFileBytes(games.path(u"sfx.raw"_s));
    clickRow(0);

    bool commandsDisabled = false;
    prompter.whileAsking = [&] {
        commandsDisabled = !commands().mnuFileOpen->isEnabled();
        // Cancel as the rewrite is about to start: the dialog is there, waiting for the bytes.
        if (prompter.questions.size() == 2) {
            // The hook runs for both questions, and the question is counted before the hook is
            // called, so a size of 2 means the warning about backups is open. The cancel is thus
            // given before the Ok lets the work go on.
            auto *dialog = window().findChild<ProgressDialog *>();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QPushButton *>(u"cmdCancel"_s)->click();
        }
    };
    prompter.answers = {Answer::Yes, Answer::Ok}; // clear it; no backups, go on
    trigger(commands().mnuSoundClear);
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_TRUE(commandsDisabled);
    // The cancel is reported in the status bar, with no message box to dismiss.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(readFileBytes(games.path(u"sfx.sdt"_s)), sdtBefore);
    EXPECT_EQ(readFileBytes(games.path(u"sfx.raw"_s)), rawBefore);
    EXPECT_EQ(cell(0, 1), u"30,000,000 bytes"_s);
    EXPECT_EQ(window().findChild<ProgressDialog *>(), nullptr);
    EXPECT_EQ(window().statusBar()->currentMessage(), u"Cancelled: nothing was changed."_s);

    // Without a cancel the same command clears the sound.
    prompter.whileAsking = nullptr;
    // The warning about missing backups was answered on the first try, so the Yes to clearing is
    // enough now.
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundClear);
    EXPECT_EQ(cell(0, 1), u"0 bytes"_s);
    // Clearing takes out the first sound's 30,000,000 bytes and leaves the second's.
    EXPECT_EQ(QFile(games.path(u"sfx.raw"_s)).size(), 30'000'000);
}

TEST_F(MainWindowBatch, ExportAllIsOfferedOnlyWithABank) {
    // The fixture has opened a bank, so closing it is what disables the three commands.
    trigger(commands().mnuFileClose);
    EXPECT_FALSE(commands().mnuFileExportAll->isEnabled());
    EXPECT_FALSE(commands().mnuFileImportFolder->isEnabled());
    EXPECT_FALSE(commands().mnuFileRemoveMod->isEnabled());
}

} // namespace

} // namespace sondrel
