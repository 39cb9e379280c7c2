/*
 * Checks how a bank's backup is found through the folder setting of its game, and how a path is
 * recognised as lying in a backup folder. A test writes a bank and backup files into separate
 * folders, stores the backup folder under Options and asks FindBankBackup. The answer is the
 * backup's path without an extension, or an empty string unless both files are there.
 */
#include "backup/bank_backup.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class BankBackupTest : public testing::Test {
protected:
    // Stored settings outlive a single test, so a key left by an earlier one could otherwise
    // change what is found.
    void SetUp() override { clearSettings(); }

    SoundBank open(const QString &sdt) { return openBankOrFail(sdt, games.folder()); }

    BankFolder games;
    BankFolder backups;
    SettingsStore settings;
};

TEST_F(BankBackupTest, FindsOnlyAWholePlainPairUnderTheGamesOwnKey) {
    // Rows that expect an empty answer each break one condition: half a pair, a folder that is
    // gone, or a key that belongs to another game.
    const struct {
        const char *name;
        const char *bank;
        const char *key;
        const char *stored; // "{}" is the backup folder
        QStringList backupFiles;
        const char *expected; // "{}/name", or empty
    } cases[] = {
        {"both files, no trailing separator",
         "bil.sdt",
         "BackupDir2",
         "{}",
         {u"bil.sdt"_s, u"bil.raw"_s},
         "{}/bil"},
        {"with a trailing separator",
         "bil.sdt",
         "BackupDir2",
         "{}/",
         {u"bil.sdt"_s, u"bil.raw"_s},
         "{}/bil"},
        {"another letter case",
         "STE.SDT",
         "BackupDir2",
         "{}",
         {u"ste.sdt"_s, u"Ste.Raw"_s},
         "{}/STE"},
        {"GTA reads BackupDir",
         "level001.sdt",
         "BackupDir",
         "{}",
         {u"level001.sdt"_s, u"level001.raw"_s},
         "{}/level001"},
        {"only the index file", "bil.sdt", "BackupDir2", "{}", {u"bil.sdt"_s}, ""},
        {"only the data file", "bil.sdt", "BackupDir2", "{}", {u"bil.raw"_s}, ""},
        {"nothing stored", "bil.sdt", "BackupDir", "{}", {u"bil.sdt"_s, u"bil.raw"_s}, ""},
        {"a folder that is gone", "bil.sdt", "BackupDir2", "{}/gone", {}, ""},
        {"GTA3 does not read BackupDir2",
         "sfx.sdt",
         "BackupDir2",
         "{}",
         {u"sfx.sdt"_s, u"sfx.raw"_s},
         ""},
        {"GTA3 reads BackupDir3",
         "sfx.sdt",
         "BackupDir3",
         "{}",
         {u"sfx.sdt"_s, u"sfx.raw"_s},
         "{}/sfx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row must see only the key it stores itself, together with a fresh folder holding
        // only its own files.
        clearSettings();
        BankFolder folder;
        // One byte is enough because the search only needs the files to exist; their contents are
        // not read as a bank.
        for (const QString &file : c.backupFiles)
            folder.write(file, "x");
        // An empty expected text stays empty, and an empty QString equals the one returned when
        // nothing is found.
        const auto expand = [&](const char *text) {
            return QString::fromLatin1(text).replace(u"{}"_s, folder.folder());
        };
        settings.save(u"Options"_s, QString::fromLatin1(c.key), expand(c.stored));
        // Only the file name tells the game here: bil and STE go with BackupDir2, level001 with
        // BackupDir and sfx with BackupDir3.
        const SoundBank bank = open(games.writeBank(QString::fromLatin1(c.bank), backToBack({10})));
        EXPECT_EQ(FindBankBackup(bank, settings), expand(c.expected));
    }
}

TEST_F(BankBackupTest, FindsReadOnlyBackups) {
    const QString sdt = games.writeBank(u"bil.sdt"_s, backToBack({10}));
    backups.writeBank(u"bil.sdt"_s, backToBack({10}));
    // Without write permission the pair must still be found, since looking for a backup needs no
    // more than its presence.
    for (const QString &file : {backups.path(u"bil.sdt"_s), backups.path(u"bil.raw"_s)})
        QFile::setPermissions(file, QFileDevice::ReadOwner);

    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder()); // no trailing separator
    const SoundBank bank = open(sdt);
    EXPECT_EQ(FindBankBackup(bank, settings), backups.path(u"bil"_s));

    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder() + u'/');
    EXPECT_EQ(FindBankBackup(bank, settings), backups.path(u"bil"_s));
}

TEST_F(BankBackupTest, LeavesItEmptyWithoutAWholePair) {
    const QString sdt = games.writeBank(u"sfx.sdt"_s, {{0, 10}});
    // The bank is opened once and the settings change around it, so each answer below comes from
    // the settings and files at the time of the call.
    const SoundBank bank = open(sdt);

    EXPECT_EQ(FindBankBackup(bank, settings), QString()); // no BackupDir3

    backups.write(u"sfx.sdt"_s, "x");
    settings.save(u"Options"_s, u"BackupDir3"_s, backups.folder());
    EXPECT_EQ(FindBankBackup(bank, settings), QString()); // the .raw is missing

    settings.save(u"Options"_s, u"BackupDir3"_s, backups.path(u"gone"_s));
    EXPECT_EQ(FindBankBackup(bank, settings), QString());

    // GTA3 reads its own key, not the GTA2 one.
    backups.write(u"sfx.raw"_s, "x");
    // The pair is whole by now and the folder is right, so the empty answer can only come from the
    // choice of key.
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    settings.remove(u"Options"_s, u"BackupDir3"_s);
    EXPECT_EQ(FindBankBackup(bank, settings), QString());
}

TEST_F(BankBackupTest, FindsNothingWithNoBankOpen) {
    backups.writeBank(u".sdt"_s, backToBack({10})); // a pair named as an empty title would be
    // Every key leads to the folder, so the result does not hinge on which game a default
    // SoundBank carries. An empty title joined with the extensions would match the pair above.
    for (const char *key : {"BackupDir", "BackupDir2", "BackupDir3"})
        settings.save(u"Options"_s, QString::fromLatin1(key), backups.folder());
    EXPECT_EQ(FindBankBackup(SoundBank(), settings), QString());
}

TEST_F(BankBackupTest, FindsBackupFilesInAnyLetterCase) {
    const QString sdt = games.writeBank(u"STE.SDT"_s, backToBack({10}));
    backups.writeBank(u"ste.sdt"_s, backToBack({10}));
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    const SoundBank bank = open(sdt);
    // The answer takes the bank's spelling, STE, although the files are named ste. Whoever opens
    // the pair has to look up the real names without regard to case.
    EXPECT_EQ(FindBankBackup(bank, settings), backups.path(u"STE"_s));
}

TEST_F(BankBackupTest, TellsBanksInsideTheGtaAndGta2BackupFolders) {
    // No such file is written, so the question is decided from the path and the settings alone.
    const QString bank = backups.path(u"bil.sdt"_s);
    EXPECT_FALSE(isInBackupFolder(bank, settings));
    settings.save(u"Options"_s, u"BackupDir"_s, backups.folder());
    EXPECT_TRUE(isInBackupFolder(bank, settings));
    settings.remove(u"Options"_s, u"BackupDir"_s);
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder() + u'/');
    EXPECT_TRUE(isInBackupFolder(bank, settings));
    // Only files directly in the folder count, not those in a folder below it.
    EXPECT_FALSE(isInBackupFolder(backups.path(u"sub/bil.sdt"_s), settings));
    // Unlike the search for backup files, this comparison of folders respects letter case.
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder().toUpper());
    EXPECT_FALSE(isInBackupFolder(bank, settings));
    settings.remove(u"Options"_s, u"BackupDir2"_s);
    settings.save(u"Options"_s, u"BackupDir3"_s, backups.folder());
    // BackupDir3 is not consulted here, so a bank in the GTA3 backup folder is not recognised as a
    // backup.
    EXPECT_FALSE(isInBackupFolder(bank, settings));
}

} // namespace

} // namespace sondrel
