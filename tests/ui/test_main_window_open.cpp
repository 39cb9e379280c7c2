/*
 * Opens, replaces, refuses and closes banks through the main window and checks what the user then
 * sees: the title, the list and its columns, the status panels, the commands and the messages. The
 * fixture's chooser and prompter stand in for the file dialog and the message boxes, so a test
 * decides which file is picked and reads back what was said. Two outcomes are kept apart: a bank
 * that fails to open leaves none open, while a cancelled chooser or a refused backup leaves the
 * current one.
 */
#include "settings/settings_store.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

using MainWindowOpen = WindowTest;

TEST_F(MainWindowOpen, OpensListsAndClosesABank) {
    // The first line of this file becomes the name of the first sound, which the list is checked
    // for below.
    program.write(u"level.sdf"_s, "Engine\n");
    const QString gta = games.writeBank(u"level001.sdt"_s, backToBack({1000, 2500}));
    EXPECT_EQ(window().windowTitle(), u"Sondrel"_s);
    EXPECT_EQ(window().width(), 736);
    EXPECT_FALSE(commands().mnuFileClose->isEnabled());
    EXPECT_FALSE(list()->isEnabled());

    open(gta);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(prompter.busyWasShown);
    // Each start of the busy state must be matched by an end, or the depth would stay above 0.
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(chooser.filters.last(), u"GTA Sounds (*.sdt);;San Andreas audio (BankLkup.dat)"_s);
    EXPECT_EQ(window().windowTitle(), u"level001 - Sondrel"_s);
    ASSERT_EQ(list()->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), u"Engine"_s);
    EXPECT_EQ(cell(1, 1), u"2,500 bytes"_s);
    EXPECT_EQ(cell(1, 8), u"2"_s);
    EXPECT_FALSE(list()->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    for (int c : {3, 4, 5})
        EXPECT_TRUE(list()->isColumnHidden(c)) << c;
    EXPECT_EQ(panel(1), u"2 sound(s)"_s);
    EXPECT_EQ(panel(2), u"3,500 bytes"_s);
    // The two sounds take 1,000 + 2,500 = 3,500 bytes, and 1,048,576 - 3,500 = 1,045,076.
    EXPECT_EQ(panel(3), u"1,045,076 bytes under limit"_s);
    EXPECT_TRUE(commands().mnuFileClose->isEnabled());

    list()->selectAll();
    // A selection changes the wording of panel 1 from a count of the bank to a count of the
    // selected sounds; the total stays because both are selected.
    EXPECT_EQ(panel(1), u"2 sound(s) selected"_s);
    EXPECT_EQ(panel(2), u"3,500 bytes"_s);

    // A GTA2 bank replaces it and shows every column.
    open(games.writeBank(u"wil.sdt"_s, backToBack({7})));
    EXPECT_EQ(window().windowTitle(), u"wil - Sondrel"_s);
    for (int c = 0; c < 9; ++c)
        EXPECT_FALSE(list()->isColumnHidden(c)) << c;
    EXPECT_EQ(panel(1), u"1 sound(s)"_s);

    trigger(commands().mnuFileClose);
    EXPECT_EQ(window().windowTitle(), u"Sondrel"_s);
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(window().statusBar()->isEnabled());
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(panel(n), QString()) << n;
    EXPECT_FALSE(commands().mnuFileClose->isEnabled());
}

TEST_F(MainWindowOpen, GivesEachFailureItsMessageAndState) {
    const QString good = games.writeBank(u"sfx.sdt"_s, {{0, 10}});
    // Both files of this bank exist but hold nothing, so it fails as unreadable. The next one has
    // a 24-byte sdt and no raw file, so it fails as not found.
    const QString empty = games.write(u"empty.sdt"_s, {});
    games.write(u"empty.raw"_s, {});
    const QString noRaw = games.write(u"noraw.sdt"_s, QByteArray(24, 0));

    open(good);
    EXPECT_TRUE(list()->isColumnHidden(3));
    EXPECT_FALSE(list()->isColumnHidden(4));

    // Cancelling the chooser leaves the open bank as it was.
    trigger(commands().mnuFileOpen);
    // No file was queued in the chooser, which counts as Cancel.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(window().windowTitle(), u"sfx - Sondrel"_s);

    open(noRaw);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);
    EXPECT_EQ(prompter.messages[0].second,
              u"Cannot find '"_s + QDir::toNativeSeparators(games.path(u"noraw.raw"_s)) + u"'"_s);
    // The bank opened earlier is gone as well: a failed open does not fall back to it.
    EXPECT_FALSE(window().state().session.bank.isOpen());
    EXPECT_EQ(window().windowTitle(), u"Sondrel"_s);

    open(empty);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second,
              u"Cannot read '"_s + QDir::toNativeSeparators(empty) + u"'"_s);
    EXPECT_EQ(prompter.busyDepth, 0);

    // A bank named at start that is not there is named as given, not by its data file.
    const QString missing = games.path(u"gone.sdt"_s);
    // This call goes around the chooser, so the name reaches the window unchecked, and the message
    // must give the sdt path and not the raw path used for noraw.sdt.
    window().openBankFile(missing);
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[2].second,
              u"Cannot find '"_s + QDir::toNativeSeparators(missing) + u"'"_s);
}

TEST_F(MainWindowOpen, RefusesABankInTheBackupFolderAndKeepsTheOpenOne) {
    BankFolder backups;
    const QString backup = backups.writeBank(u"bil.sdt"_s, backToBack({10}));
    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    open(games.writeBank(u"bil.sdt"_s, backToBack({10, 20})));
    // The base is the backup's path without its extension.
    EXPECT_EQ(window().state().session.changes.BankBackupBase, backups.path(u"bil"_s));

    open(backup);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(u"This file is a backup."_s));
    EXPECT_TRUE(prompter.messages[0].second.endsWith(u"from the File menu."_s));
    // Both files are called bil.sdt, so the full path and the two rows tell the game's bank from
    // the backup's single sound.
    EXPECT_EQ(window().state().session.bank.sdtPath, games.path(u"bil.sdt"_s));
    EXPECT_EQ(list()->model()->rowCount(), 2);
}

TEST_F(MainWindowOpen, StartsTheChooserAtTheStoredFolderThenAtTheLastFile) {
    SettingsStore().save(u"Directories"_s, u"Open"_s, u"/stored/folder"_s);
    const QString sdt = games.writeBank(u"bil.sdt"_s, backToBack({10}));
    open(sdt);
    trigger(commands().mnuFileOpen);
    // The first entry comes from opening the bank, when just the stored setting was known; the
    // second is the folder of that bank, with a slash at its end.
    EXPECT_EQ(chooser.folders, (QStringList{u"/stored/folder"_s, games.folder() + u'/'}));

    // The folder is looked up in the settings after the window closes, in the platform's own
    // separators.
    window().close();
    EXPECT_EQ(SettingsStore().get(u"Directories"_s, u"Open"_s),
              QDir::toNativeSeparators(games.folder() + u'/'));
}

TEST_F(MainWindowOpen, RemovesLeftoverTemporaryFilesAtStartAndExit) {
    {
        // The inner block ends the first window's life while its two files exist, so they must be
        // gone once the second window has been built.
        MainWindow first(prompter, chooser, program.folder());
        for (const QString &path : {first.state().PlayWavPath, first.state().EditWavPath}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    MainWindow second(prompter, chooser, program.folder());
    EXPECT_TRUE(second.state().TempFolder.endsWith(u'/'));
    EXPECT_FALSE(QFile::exists(second.state().PlayWavPath));
    EXPECT_FALSE(QFile::exists(second.state().EditWavPath));
    EXPECT_TRUE(second.state().PlayWavPath.endsWith(u"~Sondrel.tmp"_s));
    EXPECT_TRUE(second.state().EditWavPath.endsWith(u"~Sondrel.wav"_s));
}

} // namespace

} // namespace sondrel
