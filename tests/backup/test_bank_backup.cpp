#include "backup/bank_backup.h"

#include "bank/bank_reader.h"
#include "support/bank_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class BankBackupTest : public testing::Test {
protected:
    void SetUp() override { ClearSettings(); }

    AppState openState(const QString &sdt) {
        AppState state;
        state.bank = *ReadBank(sdt, games.folder()).bank;
        return state;
    }

    BankFolder games;
    BankFolder backups;
    SettingsStore settings;
};

TEST_F(BankBackupTest, FindsThePairInTheGamesBackupFolder) {
    const QString sdt = games.writeBank(u"bil.sdt"_s, BackToBack({10}));
    backups.writeBank(u"bil.sdt"_s, BackToBack({10}));
    for (const QString &file : {backups.path(u"bil.sdt"_s), backups.path(u"bil.raw"_s)})
        QFile::setPermissions(file, QFileDevice::ReadOwner);

    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder()); // no trailing separator
    AppState state = openState(sdt);
    FindBankBackup(state, settings);
    EXPECT_EQ(state.BankBackupBase, backups.path(u"bil"_s));

    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder() + u'/');
    state.BankBackupBase.clear();
    FindBankBackup(state, settings);
    EXPECT_EQ(state.BankBackupBase, backups.path(u"bil"_s));
}

TEST_F(BankBackupTest, LeavesItEmptyWithoutAWholePair) {
    const QString sdt = games.writeBank(u"sfx.sdt"_s, {{0, 10}});
    AppState state = openState(sdt);
    state.BankBackupBase = u"stale"_s;

    FindBankBackup(state, settings); // no BackupDir3
    EXPECT_EQ(state.BankBackupBase, QString());

    backups.write(u"sfx.sdt"_s, "x");
    settings.save(u"Options"_s, u"BackupDir3"_s, backups.folder());
    FindBankBackup(state, settings); // the .raw is missing
    EXPECT_EQ(state.BankBackupBase, QString());

    settings.save(u"Options"_s, u"BackupDir3"_s, backups.path(u"gone"_s));
    FindBankBackup(state, settings);
    EXPECT_EQ(state.BankBackupBase, QString());

    // GTA3 reads its own key, not the GTA2 one.
    backups.write(u"sfx.raw"_s, "x");
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    settings.remove(u"Options"_s, u"BackupDir3"_s);
    FindBankBackup(state, settings);
    EXPECT_EQ(state.BankBackupBase, QString());
}

TEST_F(BankBackupTest, ChangesNothingWithNoBankOpen) {
    AppState state;
    state.BankBackupBase = u"kept"_s;
    FindBankBackup(state, settings);
    EXPECT_EQ(state.BankBackupBase, u"kept"_s);
}

TEST_F(BankBackupTest, FindsBackupFilesInAnyLetterCase) {
    const QString sdt = games.writeBank(u"STE.SDT"_s, BackToBack({10}));
    backups.writeBank(u"ste.sdt"_s, BackToBack({10}));
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    AppState state = openState(sdt);
    FindBankBackup(state, settings);
    EXPECT_EQ(state.BankBackupBase, backups.path(u"STE"_s));
}

TEST_F(BankBackupTest, TellsBanksInsideTheGtaAndGta2BackupFolders) {
    const QString bank = backups.path(u"bil.sdt"_s);
    EXPECT_FALSE(IsInBackupFolder(bank, settings));
    settings.save(u"Options"_s, u"BackupDir"_s, backups.folder());
    EXPECT_TRUE(IsInBackupFolder(bank, settings));
    settings.remove(u"Options"_s, u"BackupDir"_s);
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder() + u'/');
    EXPECT_TRUE(IsInBackupFolder(bank, settings));
    EXPECT_FALSE(IsInBackupFolder(backups.path(u"sub/bil.sdt"_s), settings));
    settings.save(u"Options"_s, u"BackupDir2"_s, backups.folder().toUpper());
    EXPECT_FALSE(IsInBackupFolder(bank, settings));
    settings.remove(u"Options"_s, u"BackupDir2"_s);
    settings.save(u"Options"_s, u"BackupDir3"_s, backups.folder());
    EXPECT_FALSE(IsInBackupFolder(bank, settings));
}

} // namespace

} // namespace sondrel
