/*
 * Drives the main window's backup features through its menu, toolbar and dialogs: the wizards at
 * first start, finding a bank's backup, the kept window placement, and restoring one sound or the
 * whole bank. A modal dialog blocks the command that opened it, so whileModal is called first and
 * acts from a timer inside the dialog's event loop. The settings link the parts: the wizard or a
 * fixture puts the backup folder there, and the window finds the open bank's backup by it.
 */
#include "common/read_only.h"
#include "settings/settings_store.h"
#include "support/window_fixture.h"
#include "ui/backup_wizard.h"
#include "ui/folder_browser.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

// Calls act with each modal dialog as it comes up, until act returns false.
void whileModal(const std::function<bool(QDialog &)> &act) {
    // Must be set up before the command that opens the dialog. With no modal dialog up yet it
    // tries again 10 ms later. The timer holds its own copy of act, but what act captures by
    // reference has to outlive the last round.
    QTimer::singleShot(10, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            whileModal(act);
            return;
        }
        if (act(*dialog))
            whileModal(act);
    });
}

class MainWindowBackup : public WindowTest {};

TEST_F(MainWindowBackup, FirstStartShowsTheGtaThenTheGta2WizardOnce) {
    QStringList shown;
    whileModal([&](QDialog &dialog) {
        shown.append(dialog.windowTitle());
        press(dialog, u"cmdCancel"_s);
        // After the first dialog the size is 1, so the next is awaited; after the second it is 2
        // and the chain ends.
        return shown.size() < 2;
    });
    window().runFirstStartCheck();
    EXPECT_EQ(shown, (QStringList{u"GTA Backup Wizard"_s, u"GTA2 Backup Wizard"_s}));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second,
              u"You can complete this Wizard later by selecting GTA2 Backup Wizard from the File "
              "menu."_s);
    const SettingsStore store;
    // Both wizards were cancelled, yet each is marked as done. The default "none" coming back for
    // RunWizard3 shows that no such key was written.
    EXPECT_EQ(store.get(u"Options"_s, u"RunWizard"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Options"_s, u"RunWizard2"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Options"_s, u"RunWizard3"_s, u"none"_s), u"none"_s);

    // The next start shows none.
    window().runFirstStartCheck();
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(MainWindowBackup, TheWizardCommandFindsTheOpenBanksNewBackup) {
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10}));
    BankFolder backups;
    backups.writeBank(u"ste.sdt"_s, backToBack({10}));
    open(sdt);
    // The bank is opened before a backup folder is known, so its base is empty; the checks at the
    // end show that the wizard fills it without the bank being opened again.
    EXPECT_TRUE(window().state().session.changes.BankBackupBase.isEmpty());

    whileModal([&](QDialog &dialog) {
        press(dialog, u"cmdNext"_s); // "Yes, I have"
        dialog.findChild<FolderBrowser *>()->moveTo(backups.folder());
        press(dialog, u"cmdNext"_s);
        press(dialog, u"cmdNext"_s); // read-only
        press(dialog, u"cmdNext"_s); // Finish
        // The whole wizard is one dialog, so a single round presses through its pages.
        return false;
    });
    trigger(commands().mnuFileBackup2);
    EXPECT_EQ(SettingsStore().get(u"Options"_s, u"BackupDir2"_s),
              QDir::toNativeSeparators(backups.folder()));
    // The base is the path without an extension, which serves both ste.sdt and ste.raw.
    EXPECT_EQ(window().state().session.changes.BankBackupBase, backups.path(u"ste"_s));
    EXPECT_TRUE(isReadOnly(backups.path(u"ste.raw"_s)));
}

TEST_F(MainWindowBackup, PlacementIsKeptInTwipsAndForgottenWhenMaximized) {
    window().move(40, 30);
    window().resize(600, 300);
    // The window without its frame, so the frame is not added again at the next start.
    const QRect place = window().geometry();
    window().close();
    const SettingsStore store;
    // Stored at 15 twips to the pixel, so the width of 600 is kept as 9000. The left edge comes
    // from geometry(), as the frame can shift it from the 40 given to move().
    EXPECT_EQ(store.get(u"Window"_s, u"Left"_s), QString::number(place.left() * 15));
    EXPECT_EQ(store.get(u"Window"_s, u"Width"_s), QString::number(600 * 15));

    MainWindow again(prompter, chooser, program.folder());
    // Checked before show(), so the constructor itself has to apply the stored placement.
    EXPECT_EQ(again.geometry(), place);
    again.show();
    again.showMaximized();
    again.close();
    again.close(); // the keys already gone: nothing to report
    for (const QString &key : {u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s})
        EXPECT_EQ(store.get(u"Window"_s, key, u"none"_s), u"none"_s) << qPrintable(key);
    EXPECT_TRUE(prompter.messages.empty());
}

// Sets out a bank and a backup that differ in sound 2 alone: 20 bytes in the game's folder, 40 in
// the backup. The folder goes into the settings before a test opens the bank, and the tests do the
// opening themselves, so one of them can clear the settings first.
class MainWindowRestore : public WindowTest {
protected:
    void SetUp() override {
        // The backup's sound 2 is longer, with its own rate, range and loop.
        std::vector<TestRecord> original = backToBack({10, 40, 10});
        original[1].sampleRate = 11025;
        original[1].variationRange = 800;
        original[1].loopStart = 4;
        original[1].loopEnd = 30;
        backups.writeBank(u"ste.sdt"_s, original);
        sdt = games.writeBank(u"ste.sdt"_s, backToBack({10, 20, 10}));
        SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    }
    BankFolder backups;
    QString sdt;
};

TEST_F(MainWindowRestore, RestoreFromTheMenuBringsBackTheSoundAndItsRow) {
    open(sdt);
    clickRow(1);
    prompter.answers = {Answer::Yes};
    trigger(commands().mnuSoundRestore);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure want to restore 'Sound 2'?"_s);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(cell(1, 1), u"40 bytes"_s);
    EXPECT_EQ(cell(1, 2), u"11,025 Hz"_s);
    EXPECT_EQ(cell(1, 3), u"\u00B1 800 Hz"_s);
    EXPECT_EQ(cell(1, 4), u"4 bytes"_s);
    EXPECT_EQ(cell(1, 5), u"30 bytes"_s);
    // The restored sound takes 40 bytes in place of 20, so the file grows from 40 to 10 + 40 + 10
    // = 60.
    EXPECT_EQ(QFileInfo(games.path(u"ste.raw"_s)).size(), 60);
    // Sound 1 has 10 bytes in both banks, so sound 2 starts at offset 10 in both files.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)).mid(10, 40),
              readFileBytes(backups.path(u"ste.raw"_s)).mid(10, 40));
}

TEST_F(MainWindowRestore, RestoreAllFromTheToolbarReopensTheBank) {
    open(sdt);
    clickRow(0);
    // Taken in order: the first click is refused and must leave the 20 bytes, the second goes
    // ahead.
    prompter.answers = {Answer::No, Answer::Yes};
    QTest::mouseClick(button(u"restoreall"_s), Qt::LeftButton);
    EXPECT_EQ(cell(1, 1), u"20 bytes"_s); // answered No
    QTest::mouseClick(button(u"restoreall"_s), Qt::LeftButton);
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[1].text, u"Are you sure want to restore all the sounds?"_s);
    EXPECT_EQ(readFileBytes(games.path(u"ste.sdt"_s)), readFileBytes(backups.path(u"ste.sdt"_s)));
    EXPECT_EQ(cell(1, 1), u"40 bytes"_s);
    EXPECT_EQ(window().state().session.changes.BankBackupBase, backups.path(u"ste"_s));
    // Row 0 was selected before, so an empty selection shows that the list was filled anew.
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(MainWindowRestore, WithoutABackupBothCommandsSaySoAndChangeNothing) {
    // Removes the folder saved by SetUp, and does so before the bank is opened and its backup
    // looked for.
    clearSettings();
    open(sdt);
    clickRow(1);
    trigger(commands().mnuSoundRestore);
    trigger(commands().mnuSoundRestoreAll);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].second,
              u"The backups for this file could not be found. Please run the appropriate Backup "
              "Wizard from the File menu."_s);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(cell(1, 1), u"20 bytes"_s);
}

} // namespace
} // namespace sondrel
