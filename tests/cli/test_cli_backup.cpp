/*
 * Runs the commands that make, register, compare and restore backups, and checks the messages, the
 * stored settings and the bytes of the bank files. The backup command stores the folder under a
 * key for its game, and restore, restore-all, diff and remove-mod fall back on that key when
 * --backup names no folder. Each test therefore starts from cleared settings and stores a backup
 * folder itself where it needs one. A question not answered with --yes must leave files and
 * settings as they were.
 */
#include "bank/user_descriptions.h"
#include "common/read_only.h"
#include "settings/settings_store.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/wav_bytes.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

class CliBackupTest : public testing::Test {
protected:
    // Two GTA2 banks of an .sdt and a .raw file each, four files in all, two folders below the
    // root, so that the root itself holds no bank.
    void SetUp() override {
        clearSettings();
        audio = games.path(u"data/audio"_s);
        QDir().mkpath(audio);
        games.writeBank(u"data/audio/bil.sdt"_s, backToBack({10}));
        games.writeBank(u"data/audio/ste.sdt"_s, backToBack({20}));
    }
    // Opens the settings anew at each call, so it sees what the program has just stored. A key
    // that was not stored reads as an empty string, which the tests use to show that nothing was
    // registered.
    QString stored(const char *key) const {
        return SettingsStore().get(u"Options"_s, QString::fromLatin1(key));
    }

    BankFolder games;
    QString audio;
};

TEST_F(CliBackupTest, CopiesEveryPairIntoTheDefaultFolderAndRegistersIt) {
    const CliRun run = runSondrelCli({u"backup"_s, u"gta2"_s, audio});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With no second folder given, the copies go into Backup inside the audio folder.
    const QString backup = audio + u"/Backup"_s;
    // A line for each bank backed up, its name first.
    QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // The order in which the banks are copied is not part of what is tested.
    lines.sort();
    const QString into = u" backed up into '"_s + QDir::toNativeSeparators(backup) + u"'."_s;
    EXPECT_EQ(lines, (QStringList{u"bil"_s + into, u"ste"_s + into}));
    EXPECT_EQ(stored("BackupDir2"), QDir::toNativeSeparators(backup));
    EXPECT_EQ(stored("RunWizard2"), u"0"_s);
    // The copies hold the same bytes and are made read-only, which the third run below depends on.
    for (const QString &file : {u"bil.sdt"_s, u"bil.raw"_s, u"ste.sdt"_s, u"ste.raw"_s}) {
        EXPECT_EQ(readFileBytes(backup + u'/' + file), readFileBytes(audio + u'/' + file));
        EXPECT_TRUE(isReadOnly(backup + u'/' + file)) << qPrintable(file);
    }

    // Again: each existing copy asks; without --yes nothing is replaced and the exit is 1.
    const CliRun again = runSondrelCli({u"backup"_s, u"gta2"_s, audio});
    EXPECT_EQ(again.exitCode, 1);
    // Two banks of two files make four questions.
    EXPECT_EQ(again.err.count(u"already exists. Do you want to replace it? [No]"_s), 4);
    EXPECT_EQ(again.out, QString());
    // With --yes each read-only copy says so and stays.
    const CliRun yes = runSondrelCli({u"backup"_s, u"gta2"_s, audio, u"--yes"_s});
    // --yes answers the question but does not lift the read-only mark, so no bank is backed up and
    // the exit code stays 1.
    EXPECT_EQ(yes.exitCode, 1);
    EXPECT_EQ(yes.err.count(u"' is read-only."_s), 4);
    EXPECT_EQ(yes.out, QString());
}

// The first case adds a slash to the audio folder, which must still count as the same folder. The
// second would need both one and one/two to be made. The third names the root, which has no sound
// files of its own.
TEST_F(CliBackupTest, RefusesTheSourceItselfANestedFolderAndAnEmptyFolder) {
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{u"backup"_s, u"gta2"_s, audio, audio + u'/'},
         u"The backup folder must be different to your GTA2 audio folder."_s},
        {{u"backup"_s, u"gta"_s, audio, games.path(u"one/two"_s)},
         u"Cannot create more than one folder at once."_s},
        {{u"backup"_s, u"gta3"_s, games.folder()},
         u"The GTA3 sound files were not found in this folder. Make sure you select the AUDIO "
         "folder."_s},
    };
    for (const auto &c : cases) {
        const CliRun run = runSondrelCli(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(c.message);
        EXPECT_TRUE(run.err.startsWith(c.message)) << qPrintable(run.err);
    }
    // A refused backup stores no folder and makes none, not even the first of the two nested ones.
    EXPECT_EQ(stored("BackupDir"), QString());
    EXPECT_EQ(stored("BackupDir2"), QString());
    EXPECT_FALSE(QFileInfo::exists(games.path(u"one"_s)));
}

TEST_F(CliBackupTest, RegistersExistingBackupsAfterTheAudioFolderQuestion) {
    // With --existing the folder given is itself the backup: nothing is copied, and without --yes
    // nothing is registered.
    CliRun run = runSondrelCli({u"backup"_s, u"gta2"_s, u"--existing"_s, audio});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.contains(u"Are you sure this is the folder which contains your backups?"_s));
    EXPECT_EQ(stored("BackupDir2"), QString());
    EXPECT_EQ(run.out, QString());

    const QString in = u" in '"_s + QDir::toNativeSeparators(audio) + u"' registered as a backup"_s;
    // The run without --read-only has to come first: once the second has marked the files, the
    // check that bil.raw is writable could no longer hold.
    const struct {
        bool readOnly;
        QString said;
    } registrations[] = {{false, u"."_s}, {true, u" and made read-only."_s}};
    for (const auto &r : registrations) {
        QStringList arguments{u"backup"_s, u"gta2"_s, u"--existing"_s, audio, u"--yes"_s};
        if (r.readOnly)
            arguments.append(u"--read-only"_s);
        run = runSondrelCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        EXPECT_EQ(lines, (QStringList{u"bil"_s + in + r.said, u"ste"_s + in + r.said}));
        EXPECT_EQ(stored("BackupDir2"), QDir::toNativeSeparators(audio));
        EXPECT_EQ(isReadOnly(audio + u"/bil.raw"_s), r.readOnly);
    }

    // The root holds only the data folder, so no backup is found, and the command says so without
    // asking its question first.
    run = runSondrelCli({u"backup"_s, u"gta"_s, u"--existing"_s, games.folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(u"No backups were found in this folder."_s));
}

TEST_F(CliBackupTest, WrongUsageExitsWithTwo) {
    // No game, an unknown game, --existing without a folder, --read-only without --existing, and
    // one folder more than the two allowed.
    for (const QStringList &arguments :
         {QStringList{u"backup"_s}, QStringList{u"backup"_s, u"gta4"_s, audio},
          QStringList{u"backup"_s, u"gta"_s, u"--existing"_s},
          QStringList{u"backup"_s, u"gta"_s, audio, u"--read-only"_s},
          QStringList{u"backup"_s, u"gta"_s, audio, u"a"_s, u"b"_s}}) {
        const CliRun run = runSondrelCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(arguments.join(u' '));
        EXPECT_TRUE(run.err.contains(u"backup GAME AUDIO_FOLDER"_s));
    }
    EXPECT_TRUE(runSondrelCli({u"--help"_s}).out.contains(u"backup GAME --existing FOLDER"_s));
}

class CliRestoreTest : public testing::Test {
protected:
    // Sound 2 differs from its backup in length, 20 against 40 bytes, in variation and in loop
    // end. The longer sound also moves sound 3 from byte 30 to byte 50, so restoring has to shift
    // what follows. No backup folder is stored yet.
    void SetUp() override {
        clearSettings();
        std::vector<TestRecord> original = backToBack({10, 40, 10});
        original[1].variationRange = 800;
        original[1].loopEnd = 30;
        backups.writeBank(u"ste.sdt"_s, original);
        sdt = games.writeBank(u"ste.sdt"_s, backToBack({10, 20, 10}));
    }
    BankFolder games;
    BankFolder backups;
    QString sdt;
};

TEST_F(CliRestoreTest, RestoresSoundsFromTheStoredOrTheGivenBackup) {
    // --yes cannot stand in for a backup that is not known.
    CliRun run = runSondrelCli({u"restore"_s, sdt, u"2"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(u"The backups for this file could not be found."_s));

    run = runSondrelCli({u"restore"_s, sdt, u"2"_s, u"--backup"_s, backups.folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Are you sure want to restore 'Sound 2'? [No]"_s));
    // The sounds are still 10 + 20 + 10 bytes; the backup's would be 60.
    EXPECT_EQ(QFileInfo(games.path(u"ste.raw"_s)).size(), 40);

    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    run = runSondrelCli({u"restore"_s, sdt, u"2"_s, u"3"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"restore these 2 sounds? [Yes]"_s));
    // Sound 1 was not restored, yet both files match the backup completely, so its data and record
    // must have stayed untouched and sound 3 must have moved to byte 50.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), readFileBytes(backups.path(u"ste.raw"_s)));
    EXPECT_EQ(readFileBytes(games.path(u"ste.sdt"_s)), readFileBytes(backups.path(u"ste.sdt"_s)));

    run = runSondrelCli({u"restore"_s, sdt, u"4"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(u"There is no sound 4"_s));
}

// A folder named on the command line that holds no backup is named back, whichever the command.
TEST_F(CliRestoreTest, AGivenFolderWithoutTheBackupIsNamedWithWhatIsWrong) {
    // A good backup is stored on purpose: a command that quietly fell back on it would succeed,
    // and the test would fail.
    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    BankFolder other;
    other.write(u"notes.txt"_s, "not a backup");
    const QString missing = other.path(u"gone"_s);
    const QString file = other.path(u"notes.txt"_s);
    const struct {
        QString folder;
        QString message;
    } folders[] = {
        {missing, u"Cannot find the backup folder '"_s + QDir::toNativeSeparators(missing) +
                      u"': it is not there.\n"_s},
        {file,
         u"'"_s + QDir::toNativeSeparators(file) + u"' is not a backup folder: it is a file.\n"_s},
        {other.folder(), u"'"_s + QDir::toNativeSeparators(other.folder()) +
                             u"' holds no backup of 'ste.sdt': ste.sdt and ste.raw are not both "
                             u"in it.\n"_s},
    };
    // All five must give the same message. --yes keeps a question from being what stops a command
    // that could ask one. The folder handed to remove-mod is no mod either, so the backup has to
    // be checked before the mod.
    const QStringList commands[] = {
        {u"restore"_s, sdt, u"2"_s, u"--yes"_s},
        {u"restore-all"_s, sdt, u"--yes"_s},
        {u"diff"_s, sdt},
        {u"remove-mod"_s, sdt, other.folder(), u"--yes"_s},
        {u"export-all"_s, sdt, other.path(u"out"_s), u"--changed"_s, u"--yes"_s},
    };
    const auto before = filesBelow(games.folder());
    for (const auto &f : folders) {
        for (const QStringList &command : commands) {
            const QStringList arguments = command + QStringList{u"--backup"_s, f.folder};
            SCOPED_TRACE(arguments.join(u' ').toStdString());
            const CliRun run = runSondrelCli(arguments);
            EXPECT_EQ(run.exitCode, 1);
            // Compared whole, so nothing else may be printed, such as a question or a second
            // error.
            EXPECT_EQ(run.err, f.message);
        }
    }
    EXPECT_EQ(filesBelow(games.folder()), before);
    EXPECT_FALSE(QFileInfo::exists(other.path(u"out"_s)));
}

TEST_F(CliRestoreTest, AsksWithTheNamesTheUserGaveTheSounds) {
    // The descriptions live in a folder of their own, not with the bank, so they would outlast the
    // test. It is emptied before, against leftovers, and again at the end, so that other tests see
    // 'Sound 2' and not this name.
    QDir(userDescriptionFolder()).removeRecursively();
    ASSERT_EQ(runSondrelCli({u"describe"_s, sdt, u"2"_s, u"Tyre screech"_s}).exitCode, 0);
    // Run without --yes, since all that matters is the name in the question.
    const CliRun run = runSondrelCli({u"restore"_s, sdt, u"2"_s, u"--backup"_s, backups.folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Are you sure want to restore 'Tyre screech'? [No]"_s))
        << run.err.toStdString();
    QDir(userDescriptionFolder()).removeRecursively();
}

TEST_F(CliRestoreTest, RestoreAllReplacesBothFiles) {
    CliRun run = runSondrelCli({u"restore-all"_s, sdt, u"--backup"_s, backups.folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Are you sure want to restore all the sounds? [No]"_s));
    run = runSondrelCli({u"restore-all"_s, sdt, u"--backup"_s, backups.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readFileBytes(games.path(u"ste.sdt"_s)), readFileBytes(backups.path(u"ste.sdt"_s)));
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), readFileBytes(backups.path(u"ste.raw"_s)));

    // restore-all takes no sound numbers, restore needs at least one, and --backup must be
    // followed by a folder.
    for (const QStringList &arguments :
         {QStringList{u"restore-all"_s}, QStringList{u"restore-all"_s, sdt, u"1"_s},
          QStringList{u"restore"_s, sdt}, QStringList{u"restore"_s, sdt, u"1"_s, u"--backup"_s}})
        EXPECT_EQ(runSondrelCli(arguments).exitCode, 2) << qPrintable(arguments.join(u' '));
}

// A mod of two sounds, exported, one of them changed again afterwards, then taken out.
TEST_F(CliRestoreTest, RemoveModRestoresWhatIsStillTheModsAndListsWhatChangedSince) {
    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    BankFolder takes, mod;
    // Three mono takes of 16 bits, told apart by length and by letter, so the final data file
    // shows which one a sound holds.
    const QString take1 = takes.write(u"1.wav"_s, expectedWav(22050, 1, 16, QByteArray(30, 'a')));
    const QString take2 = takes.write(u"2.wav"_s, expectedWav(22050, 1, 16, QByteArray(8, 'b')));
    const QString take3 = takes.write(u"3.wav"_s, expectedWav(22050, 1, 16, QByteArray(6, 'c')));
    // The order matters. The export comes after the first two imports and before the last, so the
    // mod's files hold take 2 for sound 3 while the bank goes on to hold take 3.
    for (const QStringList &step : {QStringList{u"import"_s, sdt, u"1"_s, take1, u"--yes"_s},
                                    QStringList{u"import"_s, sdt, u"3"_s, take2, u"--yes"_s},
                                    QStringList{u"export-all"_s, sdt, mod.folder(), u"--changed"_s},
                                    QStringList{u"import"_s, sdt, u"3"_s, take3, u"--yes"_s}}) {
        const CliRun run = runSondrelCli(step);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(step.join(u' ')) << run.err.toStdString();
    }
    // The mod lists sound 2 too: the bank's sound 2 differs from its backup's.
    EXPECT_EQ(QDir(mod.folder()).entryList(QDir::Files),
              QStringList({u"0001.wav"_s, u"0002.wav"_s, u"0003.wav"_s, u"sounds.csv"_s}));
    const QByteArray before = readFileBytes(games.path(u"ste.raw"_s));

    // Sounds 1 and 2 still match the mod and differ from the backup, so they are the 2 to restore.
    // Sound 3 no longer matches the mod and is the 1 that stays.
    CliRun run = runSondrelCli({u"remove-mod"_s, sdt, mod.folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Are you sure you want to restore the 2 sounds of the mod '"_s +
                                 QDir::toNativeSeparators(mod.folder()) +
                                 u"' from the backup?\n1 sound changed since the mod stays as it "
                                 u"is. [No]"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), before);

    run = runSondrelCli({u"remove-mod"_s, sdt, mod.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"2 sounds restored from the backup.\n"_s);
    EXPECT_TRUE(run.err.contains(u"This sound differs from the mod's files: it was changed after "
                                 u"the mod and stays as it is.\n3 Sound 3"_s))
        << run.err.toStdString();
    const QByteArray original = readFileBytes(backups.path(u"ste.raw"_s));
    // The first 50 bytes are sounds 1 and 2 as in the backup, 10 + 40. After them come the 6 bytes
    // of take 3, not the backup's sound 3.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), original.left(50) + QByteArray(6, 'c'));

    // A second run finds sounds 1 and 2 equal to the backup and sound 3 still changed. Having
    // nothing to do is no failure, so the exit code is 0.
    run = runSondrelCli({u"remove-mod"_s, sdt, mod.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.err.contains(u"Nothing to restore: no sound of '"_s)) << run.err.toStdString();

    // The WAV files stay behind, but without the list the folder is not accepted as a mod.
    QFile::remove(mod.path(u"sounds.csv"_s));
    run = runSondrelCli({u"remove-mod"_s, sdt, mod.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"holds WAV files but no sounds.csv"_s)) << run.err.toStdString();

    // The list is still missing, yet the message is about the backup, so that is looked for first.
    clearSettings();
    run = runSondrelCli({u"remove-mod"_s, sdt, mod.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, u"The backups for this file could not be found.\n"_s);

    for (const QStringList &arguments :
         {QStringList{u"remove-mod"_s, sdt}, QStringList{u"remove-mod"_s, sdt, u"a"_s, u"b"_s},
          QStringList{u"remove-mod"_s, sdt, mod.folder(), u"--changed"_s}})
        EXPECT_EQ(runSondrelCli(arguments).exitCode, 2) << qPrintable(arguments.join(u' '));
    EXPECT_TRUE(runSondrelCli({u"--help"_s})
                    .out.contains(u"remove-mod BANK.sdt FOLDER [--backup FOLDER] [--yes]"_s));
}

// Each bank sound changed in one way from its backup, with the line diff prints for it.
TEST(CliDiffTest, PrintsOneLinePerDifferingSoundAndTheCount) {
    // There is no fixture here, so the test clears the settings itself, now and at the end.
    clearSettings();
    // Each pair differs in one respect, apart from the second, whose data byte is changed further
    // down. The printed values go from the backup to the bank, so a backup of 800 and a bank of 0
    // give 800 -> 0. Loop ends are compared as stored: 1200 lies far past a sound of 10 bytes and
    // is still printed.
    const struct {
        TestRecord bank;
        TestRecord backup;
        QString line; // empty: the sound is the backup's
    } cases[] = {
        {{}, {}, {}},
        {{.sampleRate = 11025}, {.sampleRate = 22050}, u"data, rate 22050 -> 11025"_s},
        {{.loopEnd = -1}, {.loopEnd = 1200}, u"loop end 1200 -> end of sound"_s},
        {{.variationRange = 0}, {.variationRange = 800}, u"variation 800 -> 0"_s},
        {{.loopStart = 4}, {.loopStart = 0}, u"loop start 0 -> 4"_s},
        {{.length = 8}, {}, u"data"_s},
    };
    // One sound more than there are cases: seven of 10 bytes in the bank and, without the last,
    // six in the backup.
    std::vector<TestRecord> bankRecords =
        backToBack(std::vector<int32_t>(std::size(cases) + 1, 10));
    std::vector<TestRecord> backupRecords(bankRecords.begin(), bankRecords.end() - 1);
    QString expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Gives a case's record its place in the file, and 10 bytes where the case sets no length.
        // The offsets stay 10 apart, so the sound of 8 bytes leaves a gap of 2 and the sounds
        // after it are not moved.
        const auto place = [&](TestRecord record) {
            record.offset = bankRecords[i].offset;
            record.length = record.length ? record.length : 10;
            return record;
        };
        bankRecords[i] = place(cases[i].bank);
        backupRecords[i] = place(cases[i].backup);
        if (!cases[i].line.isEmpty())
            expected += QString::number(i + 1) + u'\t' + cases[i].line + u'\n';
    }
    // Sound 7 has no counterpart, and what is printed for it is this remark in place of a
    // comparison.
    expected += QString::number(bankRecords.size()) + u"\tnot in the backup\n"_s;

    BankFolder games;
    BankFolder backups;
    const QString sdt = games.writeBank(u"ste.sdt"_s, bankRecords);
    backups.writeBank(u"ste.sdt"_s, backupRecords);
    // One byte of sound 2's data changed in place.
    QByteArray raw = readFileBytes(games.path(u"ste.raw"_s));
    // Sound 2 covers bytes 10 to 19, so byte 15 lies inside it and touches no neighbour. Adding 1
    // makes the byte differ whatever it was, and the length stays the same.
    raw[15] = char(raw[15] + 1);
    games.write(u"ste.raw"_s, raw);

    CliRun run = runSondrelCli({u"diff"_s, sdt});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, u"The backups for this file could not be found.\n"_s);
    EXPECT_EQ(run.out, QString());

    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    run = runSondrelCli({u"diff"_s, sdt});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
    // Sounds 2 to 6 differ and sound 7 is missing from the backup, which makes 6; sound 1 is
    // equal. The count goes to the error stream, so the standard output holds nothing but the
    // lines of the sounds.
    EXPECT_EQ(run.err, u"6 of 7 sounds differ\n"_s);

    // The bank against itself: nothing differs.
    run = runSondrelCli({u"diff"_s, sdt, u"--backup"_s, games.folder()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, u"0 of 7 sounds differ\n"_s);
    clearSettings();
}

} // namespace
} // namespace sondrel
