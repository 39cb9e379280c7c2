// The commands that change a San Andreas folder, run as a user runs them.
#include "settings/settings_store.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/sa_fixture.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Bank 0 in GENRL: two sounds, the second looped; bank 1 in FEET; bank 2 in GENRL.
class CliSaChange : public testing::Test {
protected:
    void SetUp() override {
        // No backup is registered from here on. A test that does not want the warning calls
        // registerBackup(); the others let --yes answer it or expect it.
        clearSettings();
        audio = writeFolder();
        // This maps the name of each file to its bytes, so comparing with it also catches a file
        // added or gone.
        before = filesBelow(audio);
    }

    // The folder as it was before any change.
    QString writeFolder() {
        // The banks hold 160, 20 and 400 bytes of samples, all within the slots of 500 and 2,000
        // bytes, and no rate is 0, so check finds no problem here. Writing the folder again must
        // give the same bytes: tests call this to take a change back and then compare with before.
        return fixture.write({u"FEET"_s, u"GENRL"_s},
                             {{1, {{100, -1, 22050, 0}, {60, 10, 11025, -150}}},
                              {0, {{20, -1, 8000, 0}}},
                              {1, {{300, -1, 44100, 0}, {100, 0, 22050, 0}}}},
                             {500, 2000});
    }
    CliRun run(const QStringList &arguments) const { return runSondrelCli(arguments); }
    // Only the listing is returned, without the exit code: a list that fails shows as text other
    // than expected.
    QString listed(int bank) const {
        return run({u"list"_s, audio, u"--bank"_s, QString::number(bank)}).out;
    }
    QString wav(const QString &name) const { return out.filePath(name); }
    // A backup of the folder as it is, registered as the wizard registers it: no change asks
    // the warning about missing backups.
    void registerBackup() const {
        // The backup holds the folder as it is at this moment, so this belongs before a test's
        // first change.
        const CliRun backedUp = run({u"backup"_s, u"sa"_s, audio, backupFolder()});
        ASSERT_EQ(backedUp.exitCode, 0) << backedUp.err.toStdString();
    }
    // It lies in out and not in the audio folder, so that filesBelow(audio) does not see it.
    QString backupFolder() const { return out.filePath(u"Backup"_s); }

    SaFolderFixture fixture;
    QString audio;
    std::map<QString, QByteArray> before;
    QTemporaryDir out;
};

TEST_F(CliSaChange, EverySoundExportedAndImportedBackChangesNoByte) {
    // Pairs of a bank, counted from 0, and a sound, counted from 1: all five sounds of the folder,
    // with and without a loop.
    const std::vector<std::pair<int, int>> sounds = {{0, 1}, {0, 2}, {1, 1}, {2, 1}, {2, 2}};
    for (const auto &[bank, sound] : sounds) {
        const QString file = wav(u"%1-%2.wav"_s.arg(bank).arg(sound));
        const QStringList which{audio, QString::number(bank), QString::number(sound)};
        ASSERT_EQ(run(QStringList{u"export"_s} + which + QStringList{file}).exitCode, 0);
        // No backup is registered, so --yes answers the warning about that as well as the question
        // of the import.
        const CliRun imported =
            run(QStringList{u"import"_s} + which + QStringList{file, u"--yes"_s});
        EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }
    // The exported files carry no loop, yet the looped sounds keep theirs: an import leaves the
    // loop alone when its file has none.
    EXPECT_EQ(filesBelow(audio), before);
}

// Export All of a bank, or of a pak bank by bank, imported back after its sounds changed (samples
// of the same length, rates, loops, headrooms) brings every byte of the folder back; applied again
// it changes nothing and asks nothing.
TEST_F(CliSaChange, ImportAllOfWhatExportAllWroteBringsBackEveryByte) {
    // Without this, the warning would come before the questions whose text and absence are checked
    // below.
    registerBackup();
    BankFolder files;
    // 100 bytes is the length of sound 1 of bank 0 and of sound 2 of bank 2, the two it replaces.
    // A sound of another length would have its bank written anew at the end of the pak, and the
    // pak could not get its old bytes back.
    const QString same =
        files.write(u"same-length.wav"_s, expectedWav(22050, 1, 16, QByteArray(100, 'z')));
    // Works for banks 0 and 2, each of which has two sounds with the second one looped. It touches
    // the rate, headroom and loop but no sample; the import of same-length.wav after it does that.
    const auto changeBank = [&](const QString &bank) {
        for (const QStringList &change :
             {QStringList{u"pitch"_s, audio, bank, u"1"_s, u"2"_s, u"--rate"_s, u"8000"_s},
              QStringList{u"headroom"_s, audio, bank, u"1"_s, u"2"_s, u"--db"_s, u"3"_s},
              QStringList{u"loop"_s, audio, bank, u"2"_s, u"--no-loop"_s}})
            ASSERT_EQ(run(change + QStringList{u"--yes"_s}).exitCode, 0)
                << change.join(u' ').toStdString();
    };
    // The manifest alone has to bring the loops back, and a smpl chunk beside it must not disturb
    // that. Each pass ends with the folder as it began, so the second one exports the original
    // sounds too.
    for (const bool smpl : {false, true}) {
        SCOPED_TRACE(smpl ? "with smpl chunks" : "plain");
        QTemporaryDir bank;
        QStringList exported{u"export-all"_s, audio, bank.path(), u"--bank"_s, u"0"_s, u"--yes"_s};
        if (smpl)
            exported << u"--smpl"_s;
        ASSERT_EQ(run(exported).exitCode, 0);
        changeBank(u"0"_s);
        ASSERT_EQ(run({u"import"_s, audio, u"0"_s, u"1"_s, same, u"--yes"_s}).exitCode, 0);
        // Makes sure there is something to bring back; otherwise the comparison after the import
        // would prove nothing.
        ASSERT_NE(filesBelow(audio), before);

        const QStringList imported{u"import-all"_s, audio, bank.path(), u"--bank"_s, u"0"_s};
        // The question names the 2 sounds that differ, and without --yes it is answered No.
        const CliRun asked = run(imported);
        EXPECT_EQ(asked.exitCode, 1);
        EXPECT_TRUE(asked.err.contains(u"Do you want to replace 2 sounds of bank 0"_s))
            << asked.err.toStdString();
        const CliRun done = run(imported + QStringList{u"--yes"_s});
        ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
        EXPECT_EQ(done.out, u"2 sounds of bank 0 changed from '"_s +
                                QDir::toNativeSeparators(bank.path()) + u"'.\n"_s);
        EXPECT_EQ(filesBelow(audio), before);

        // Run without --yes on purpose: as nothing differs, there must be no question, and the
        // exit code is 0 instead of the 1 of a declined one.
        const CliRun again = run(imported);
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
        EXPECT_EQ(again.out, u"No sound of bank 0 differs from '"_s +
                                 QDir::toNativeSeparators(bank.path()) +
                                 u"': nothing was changed.\n"_s);
    }

    // A whole pak comes back in one change, and so does each of its banks alone.
    QTemporaryDir pak;
    // No --yes is needed here, since the new temporary folder holds no file that would be
    // replaced.
    ASSERT_EQ(run({u"export-all"_s, audio, pak.path(), u"--pak"_s, u"GENRL"_s}).exitCode, 0);
    changeBank(u"0"_s);
    changeBank(u"2"_s);
    // Bank 0 now differs in its settings alone and bank 2 in samples as well, so the import of the
    // pak has to deal with both kinds.
    ASSERT_EQ(run({u"import"_s, audio, u"2"_s, u"2"_s, same, u"--yes"_s}).exitCode, 0);
    const QStringList importedPak{u"import-all"_s, audio, pak.path(), u"--pak"_s, u"GENRL"_s};
    const CliRun askedPak = run(importedPak);
    EXPECT_EQ(askedPak.exitCode, 1);
    // One question covers the whole pak: two sounds in each of banks 0 and 2 make 4.
    EXPECT_TRUE(askedPak.err.contains(u"Do you want to replace 4 sounds of 2 banks of 'GENRL'"_s))
        << askedPak.err.toStdString();
    EXPECT_NE(filesBelow(audio), before);
    const CliRun donePak = run(importedPak + QStringList{u"--yes"_s});
    ASSERT_EQ(donePak.exitCode, 0) << donePak.err.toStdString();
    EXPECT_EQ(donePak.out, u"4 sounds of 2 banks of 'GENRL' changed from '"_s +
                               QDir::toNativeSeparators(pak.path()) + u"'.\n"_s);
    EXPECT_EQ(filesBelow(audio), before);
    EXPECT_EQ(run(importedPak).out, u"No sound of 'GENRL' differs from '"_s +
                                        QDir::toNativeSeparators(pak.path()) +
                                        u"': nothing was changed.\n"_s);
    // Only bank 2 is changed this time, and its folder within the export of the pak serves as an
    // export of that bank by itself.
    changeBank(u"2"_s);
    const QString bank2 = QDir(pak.path()).filePath(u"Bank 002"_s);
    EXPECT_EQ(run({u"import-all"_s, audio, bank2, u"--bank"_s, u"2"_s, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(filesBelow(audio), before);
    // The command wants exactly one of --bank and --pak. Neither, or both as in the next call, is
    // a wrong command line and gives 2.
    EXPECT_EQ(run({u"import-all"_s, audio, pak.path()}).exitCode, 2) << "--bank or --pak";
    EXPECT_EQ(run({u"import-all"_s, audio, pak.path(), u"--pak"_s, u"GENRL"_s, u"--bank"_s, u"0"_s})
                  .exitCode,
              2);
}

// A problem in the folder of any bank of a pak refuses the whole pak, every problem named with
// its bank's folder, and nothing is written, not even the banks whose folders are good.
TEST_F(CliSaChange, ImportAllOfAPakChecksEveryBankFolderFirst) {
    const QStringList change{u"headroom"_s, audio, u"0"_s, u"1"_s, u"--db"_s, u"6"_s, u"--yes"_s};
    // Each spoil gets the folder just exported for GENRL, which holds Bank 000 and Bank 002, and
    // breaks it in one way. An ASSERT that fails within it ends the spoil alone.
    const struct {
        const char *name;
        std::function<void(const QDir &)> spoil;
        QString message;
    } cases[] = {
        {"a bad row in the last bank",
         [](const QDir &pak) {
             QFile manifest(pak.filePath(u"Bank 002/sounds.csv"_s));
             ASSERT_TRUE(manifest.open(QIODevice::Append));
             manifest.write("7,001.wav,22050,,0.00,16,1\r\n");
         },
         u"Bank 002/sounds.csv, line 4: bank 2 has no sound '7'"_s},
        {"a bank folder without its manifest",
         [](const QDir &pak) {
             ASSERT_TRUE(QFile::remove(pak.filePath(u"Bank 002/sounds.csv"_s)));
         },
         u"Bank 002: '"_s},
        {"the folder of a bank of another pak",
         [](const QDir &pak) { ASSERT_TRUE(pak.mkdir(u"Bank 001"_s)); },
         u"Bank 001: bank 1 is a bank of 'FEET', not of 'GENRL'"_s},
        {"the folder of no bank", [](const QDir &pak) { ASSERT_TRUE(pak.mkdir(u"Bank 3"_s)); },
         u"Bank 3: 'GENRL' has no bank of this name"_s},
        {"no bank folder at all",
         [](const QDir &pak) {
             ASSERT_TRUE(QDir(pak.filePath(u"Bank 000"_s)).removeRecursively());
             ASSERT_TRUE(QDir(pak.filePath(u"Bank 002"_s)).removeRecursively());
         },
         u"holds no folder of a bank of 'GENRL'"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir pak;
        ASSERT_EQ(run({u"export-all"_s, audio, pak.path(), u"--pak"_s, u"GENRL"_s}).exitCode, 0);
        ASSERT_EQ(run(change).exitCode, 0);
        // Taken after the headroom change, because a refused import must leave the folder as it
        // now is, not as it was in SetUp().
        const auto changed = filesBelow(audio);
        c.spoil(QDir(pak.path()));
        // With --yes no question can hold the import back, so the exit code of 1 comes from the
        // folders.
        const CliRun refused =
            run({u"import-all"_s, audio, pak.path(), u"--pak"_s, u"GENRL"_s, u"--yes"_s});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(c.message)) << refused.err.toStdString();
        EXPECT_EQ(filesBelow(audio), changed);
    }
    // A pak of one bank, exported straight into the folder, comes back from there.
    QTemporaryDir feet;
    ASSERT_EQ(run({u"export-all"_s, audio, feet.path(), u"--pak"_s, u"FEET"_s}).exitCode, 0);
    ASSERT_EQ(run({u"pitch"_s, audio, u"1"_s, u"1"_s, u"--rate"_s, u"9000"_s, u"--yes"_s}).exitCode,
              0);
    const CliRun done =
        run({u"import-all"_s, audio, feet.path(), u"--pak"_s, u"FEET"_s, u"--yes"_s});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The rate is 8,000 Hz again after the 9,000 set above.
    EXPECT_EQ(listed(1), u"FEET\t1\t1\t20 bytes\t8,000 Hz\tno loop\t0.00 dB\t1\n"_s);
}

TEST_F(CliSaChange, ImportAllTakesTheRowsGivenAndLeavesTheOtherSounds) {
    registerBackup();
    BankFolder folder;
    ASSERT_EQ(run({u"export-all"_s, audio, folder.folder(), u"--bank"_s, u"0"_s}).exitCode, 0);
    // Row 1 says what sound 1 already is. Row 2 names another file, so the 002.wav left from the
    // export is in no row and plays no part.
    folder.write(u"sounds.csv"_s,
                 "\xEF\xBB\xBFIndex,File,Sample Rate,Loop Start,Headroom,Bits,Channels\r\n"
                 "1,001.wav,22050,,0.00,16,1\r\n"
                 "2,new.wav,16000,40,-2.50,16,1\r\n");
    // The header of this file says 8,000 Hz while its row says 16,000: the listing below shows
    // that the row decides.
    folder.write(u"new.wav"_s, expectedWav(8000, 1, 16, QByteArray(500, 'n')));
    const QStringList imported{u"import-all"_s, audio, folder.folder(), u"--bank"_s, u"0"_s};
    EXPECT_EQ(run(imported).exitCode, 1);
    EXPECT_EQ(filesBelow(audio), before);
    const CliRun done = run(imported + QStringList{u"--yes"_s});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    // Both rows are counted, sound 2 as changed and sound 1 as unchanged.
    EXPECT_EQ(done.out, u"1 sound of bank 0 changed from '"_s +
                            QDir::toNativeSeparators(folder.folder()) + u"', 1 unchanged.\n"_s);
    // The loop start of 40 bytes and the -2.50 dB come from the row, the 500 bytes from new.wav.
    EXPECT_EQ(listed(0), u"GENRL\t0\t1\t100 bytes\t22,050 Hz\tno loop\t0.00 dB\t1\n"
                         u"GENRL\t0\t2\t500 bytes\t16,000 Hz\t40 bytes\t-2.50 dB\t2\n"_s);
}

// Each fault of a folder is refused with its line and what is wrong, and nothing is written.
TEST_F(CliSaChange, ABadFolderIsRefusedNamingItsProblemWritingNothing) {
    // It has no byte order mark, unlike the manifest export-all writes, and is accepted all the
    // same: the rows below it are read.
    const QByteArray header = "Index,File,Sample Rate,Loop Start,Headroom,Bits,Channels\r\n";
    const struct {
        const char *name;
        QByteArray manifest; // none written when empty
        QString message;
    } cases[] = {
        {"no manifest", {}, u"holds WAV files but no sounds.csv"_s},
        {"another header", "Index,Name\r\n1,a.wav\r\n",
         u"sounds.csv, line 1: the header is not Index,File,Sample Rate,Loop Start,Headroom"_s},
        {"a sound the bank lacks", header + "3,a.wav,22050,,0,16,1\r\n",
         u"sounds.csv, line 2: bank 0 has no sound '3'; its sounds are numbered 1 to 2"_s},
        {"a sound twice", header + "1,a.wav,22050,,0,16,1\r\n1,a.wav,22050,,0,16,1\r\n",
         u"sounds.csv, line 3: sound 1 has a row already"_s},
        {"a path", header + "1,../a.wav,22050,,0,16,1\r\n",
         u"'../a.wav' is not the name of a file in the folder"_s},
        {"a missing file", header + "1,gone.wav,22050,,0,16,1\r\n", u"'gone.wav' is missing"_s},
        {"8-bit samples", header + "1,byte.wav,22050,,0,16,1\r\n", u"'byte.wav': "_s},
        {"an odd loop start", header + "2,a.wav,22050,11,0,16,1\r\n",
         u"the loop start of 11 bytes is not a whole sample within 'a.wav' (100 bytes)"_s},
        {"a loop start past the end", header + "2,a.wav,22050,100,0,16,1\r\n",
         u"the loop start of 100 bytes is not a whole sample within 'a.wav' (100 bytes)"_s},
        {"a rate of 70,000 Hz", header + "1,a.wav,70000,,0,16,1\r\n",
         u"for a San Andreas sound: the game keeps it in 16 bits"_s},
        {"a headroom that is no number", header + "1,a.wav,22050,,loud,16,1\r\n",
         u"sounds.csv, line 2: "_s},
        {"no rows", header, u"lists no sound"_s},
        {"two bad rows, each told",
         header + "3,a.wav,22050,,0,16,1\r\n1,a.wav,22050,,0,16,1\r\n1,gone.wav,22050,,0,16,1\r\n",
         u"2 problems were found.\nsounds.csv, line 2: bank 0 has no sound '3'; its sounds are "
         u"numbered 1 to 2\nsounds.csv, line 4: sound 1 has a row already"_s},
        {"not UTF-8", "Index\xFF\r\n", u"is not UTF-8 text"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BankFolder folder;
        folder.write(u"a.wav"_s, expectedWav(22050, 1, 16, QByteArray(100, 'a')));
        // The row naming this file says 16 bits, but the file holds 8.
        folder.write(u"byte.wav"_s, expectedWav(22050, 1, 8, QByteArray(100, 'b')));
        // An empty manifest stands for none at all, which leaves a folder with only the two WAV
        // files.
        if (!c.manifest.isEmpty())
            folder.write(u"sounds.csv"_s, c.manifest);
        // As --yes answers whatever is asked, a refusal can only come from the folder.
        const CliRun refused =
            run({u"import-all"_s, audio, folder.folder(), u"--bank"_s, u"0"_s, u"--yes"_s});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(c.message)) << refused.err.toStdString();
        // Comparing with before works in each case because no case may change anything.
        EXPECT_EQ(filesBelow(audio), before);
    }
}

TEST_F(CliSaChange, EachCommandChangesTheSoundsOnYesAndNothingWithoutIt) {
    // With a backup registered, what a command prints as an error in its first run can only be its
    // own question.
    registerBackup();
    const QString wavFile = wav(u"longer.wav"_s);
    // Sound 1 of bank 2: 300 bytes at 44,100 Hz, without a loop.
    ASSERT_EQ(run({u"export"_s, audio, u"2"_s, u"1"_s, wavFile}).exitCode, 0);
    // Its smpl chunk loops it from its start to its end.
    const QString loopedFile = wav(u"looped.wav"_s);
    ASSERT_EQ(run({u"export"_s, audio, u"2"_s, u"2"_s, loopedFile, u"--smpl"_s}).exitCode, 0);
    // Each case gives the listing of its bank after the change. An import brings the length and
    // rate of its file and keeps the headroom, and the loop too unless the file has one. Clearing
    // empties the samples and drops the loop but keeps rate and headroom. A scale of 50 percent
    // turns 44,100 Hz into 22,050 and 22,050 into 11,025. The loop start of 298 is the last whole
    // sample of 300 bytes.
    const struct {
        const char *name;
        QStringList arguments;
        int bank;
        QString listed;
    } cases[] = {
        {"import of another length",
         {u"import"_s, audio, u"0"_s, u"2"_s, wavFile},
         0,
         u"GENRL\t0\t1\t100 bytes\t22,050 Hz\tno loop\t0.00 dB\t1\n"
         u"GENRL\t0\t2\t300 bytes\t44,100 Hz\t20 bytes\t-1.50 dB\t2\n"_s},
        {"import of a file with a loop, which --yes takes",
         {u"import"_s, audio, u"0"_s, u"1"_s, loopedFile},
         0,
         u"GENRL\t0\t1\t100 bytes\t22,050 Hz\t0 bytes\t0.00 dB\t1\n"
         u"GENRL\t0\t2\t60 bytes\t11,025 Hz\t20 bytes\t-1.50 dB\t2\n"_s},
        {"clear",
         {u"clear"_s, audio, u"0"_s, u"2"_s, u"1"_s},
         0,
         u"GENRL\t0\t1\t0 bytes\t22,050 Hz\tno loop\t0.00 dB\t1\n"
         u"GENRL\t0\t2\t0 bytes\t11,025 Hz\tno loop\t-1.50 dB\t2\n"_s},
        {"pitch",
         {u"pitch"_s, audio, u"2"_s, u"1"_s, u"2"_s, u"--rate"_s, u"32000"_s},
         2,
         u"GENRL\t2\t1\t300 bytes\t32,000 Hz\tno loop\t0.00 dB\t1\n"
         u"GENRL\t2\t2\t100 bytes\t32,000 Hz\t0 bytes\t0.00 dB\t2\n"_s},
        {"pitch scaled",
         {u"pitch"_s, audio, u"2"_s, u"1"_s, u"2"_s, u"--scale"_s, u"50"_s},
         2,
         u"GENRL\t2\t1\t300 bytes\t22,050 Hz\tno loop\t0.00 dB\t1\n"
         u"GENRL\t2\t2\t100 bytes\t11,025 Hz\t0 bytes\t0.00 dB\t2\n"_s},
        {"loop start",
         {u"loop"_s, audio, u"2"_s, u"1"_s, u"--start"_s, u"298"_s},
         2,
         u"GENRL\t2\t1\t300 bytes\t44,100 Hz\t298 bytes\t0.00 dB\t1\n"
         u"GENRL\t2\t2\t100 bytes\t22,050 Hz\t0 bytes\t0.00 dB\t2\n"_s},
        {"no loop",
         {u"loop"_s, audio, u"2"_s, u"2"_s, u"--no-loop"_s},
         2,
         u"GENRL\t2\t1\t300 bytes\t44,100 Hz\tno loop\t0.00 dB\t1\n"
         u"GENRL\t2\t2\t100 bytes\t22,050 Hz\tno loop\t0.00 dB\t2\n"_s},
        {"headroom",
         {u"headroom"_s, audio, u"1"_s, u"1"_s, u"--db"_s, u"-2.5"_s},
         1,
         u"FEET\t1\t1\t20 bytes\t8,000 Hz\tno loop\t-2.50 dB\t1\n"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString unchanged = listed(c.bank);
        // For a command that asks nothing this run already makes the change, and the block below
        // is skipped.
        CliRun done = run(c.arguments);
        // A command that asks is answered No without --yes; the others need no --yes.
        if (!done.err.isEmpty()) {
            EXPECT_EQ(done.exitCode, 1);
            EXPECT_EQ(filesBelow(audio), before);
            EXPECT_EQ(listed(c.bank), unchanged);
            done = run(c.arguments + QStringList{u"--yes"_s});
        }
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
        EXPECT_EQ(listed(c.bank), c.listed);
        // None of the changes may leave a folder that check complains about.
        EXPECT_EQ(run({u"check"_s, audio}).exitCode, 0);
        // Puts the original sounds back, since the next case compares with before and expects them
        // in its listing.
        writeFolder();
    }
}

// As in the window, a change of a folder without a registered backup first asks the warning the
// other games ask, naming San Andreas's wizard: answered Cancel it changes nothing, OK goes on;
// with a backup it is not asked.
TEST_F(CliSaChange, EveryChangeWithoutABackupAsksTheWarningFirst) {
    const QString wavFile = wav(u"longer.wav"_s);
    ASSERT_EQ(run({u"export"_s, audio, u"2"_s, u"1"_s, wavFile}).exitCode, 0);
    BankFolder rows;
    // A single row for sound 1, with a file of 40 bytes instead of the sound's 100, so that
    // import-all has something to change.
    rows.write(u"sounds.csv"_s, "Index,File,Sample Rate,Loop Start,Headroom,Bits,Channels\r\n"
                                "1,new.wav,16000,,0.00,16,1\r\n");
    rows.write(u"new.wav"_s, expectedWav(16000, 1, 16, QByteArray(40, 'n')));
    const struct {
        const char *name;
        QStringList arguments;
    } cases[] = {
        {"import", {u"import"_s, audio, u"0"_s, u"2"_s, wavFile}},
        {"clear", {u"clear"_s, audio, u"0"_s, u"1"_s}},
        {"pitch", {u"pitch"_s, audio, u"2"_s, u"1"_s, u"--rate"_s, u"32000"_s}},
        {"loop", {u"loop"_s, audio, u"2"_s, u"1"_s, u"--start"_s, u"2"_s}},
        {"headroom", {u"headroom"_s, audio, u"1"_s, u"1"_s, u"--db"_s, u"-2.5"_s}},
        {"import-all", {u"import-all"_s, audio, rows.folder(), u"--bank"_s, u"0"_s}},
    };
    // Done once for all cases. It makes the backup folder, and the loop then only removes and sets
    // the setting that points to it.
    registerBackup();
    const QString warning = u"WARNING! The backups for this file could not be found."_s;
    const QString wizard = u"You MUST run the San Andreas Backup Wizard from the File menu"_s;
    const QStringList yes{u"--yes"_s};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFolder();
        // An empty path unregisters the backup, though its files are still there. The program run
        // next reads the same settings.
        SettingsStore().save(settings::BackupDirSA, QString());
        const CliRun cancelled = run(c.arguments);
        EXPECT_EQ(cancelled.exitCode, 1);
        EXPECT_TRUE(cancelled.err.startsWith(warning)) << cancelled.err.toStdString();
        EXPECT_TRUE(cancelled.err.contains(wizard)) << cancelled.err.toStdString();
        // The warning must be the last thing printed: once it is cancelled, the command's own
        // question is not reached.
        EXPECT_TRUE(
            cancelled.err.endsWith(u"Press OK if you still want to modify the sound. [Cancel]\n"_s))
            << cancelled.err.toStdString();
        EXPECT_TRUE(cancelled.out.isEmpty()) << cancelled.out.toStdString();
        EXPECT_EQ(filesBelow(audio), before);

        const CliRun accepted = run(c.arguments + yes);
        EXPECT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
        EXPECT_TRUE(accepted.err.startsWith(warning)) << accepted.err.toStdString();
        // The same --yes answers the warning with OK and then any question of the command itself.
        EXPECT_TRUE(accepted.err.contains(u"[OK]\n"_s)) << accepted.err.toStdString();
        EXPECT_NE(filesBelow(audio), before);

        // The accepted run changed the folder, so it is written anew for the comparison with
        // before at the end of the pass.
        writeFolder();
        SettingsStore().save(settings::BackupDirSA, backupFolder());
        const CliRun backedUp = run(c.arguments + yes);
        EXPECT_EQ(backedUp.exitCode, 0) << backedUp.err.toStdString();
        // Only the warning must be gone; the command may still print its own question.
        EXPECT_FALSE(backedUp.err.contains(warning)) << backedUp.err.toStdString();
        EXPECT_NE(filesBelow(audio), before);
    }
}

TEST_F(CliSaChange, ValuesTheGameCannotHoldAreRefusedWritingNothing) {
    // The messages are compared whole, so no warning may stand before them.
    registerBackup();
    // 65,536 Hz is one more than 16 bits hold. A loop start of 80 bytes is sample 40, which fits
    // the 50 samples of sound 1 but not the 30 of sound 2, and then sound 1 is not changed either.
    // The headroom is kept in hundredths, and 400 dB would be 40,000, above the 32,767 that
    // -327.68 to 327.67 dB allows. The missing WAV file is noticed only after the question is
    // answered.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{u"pitch"_s, audio, u"0"_s, u"1"_s, u"--rate"_s, u"65536"_s},
         u"sound 1 of bank 0: The sample rate must be at most 65,535 Hz for a San Andreas sound: "
         u"the game keeps it in 16 bits.\n"_s},
        {{u"loop"_s, audio, u"0"_s, u"1"_s, u"--start"_s, u"3"_s},
         u"The loop start must be a multiple of 2 bytes (2 or 4).\n"_s},
        {{u"loop"_s, audio, u"0"_s, u"1"_s, u"2"_s, u"--start"_s, u"80"_s},
         u"The loop start of sound 2 of bank 0 must be -1 (no loop) or a sample of its 30.\n"_s},
        {{u"headroom"_s, audio, u"0"_s, u"1"_s, u"--db"_s, u"400"_s},
         u"The headroom must be from -327.68 dB to 327.67 dB.\n"_s},
        {{u"clear"_s, audio, u"0"_s, u"3"_s},
         u"There is no sound 3 in bank 0; its sounds are numbered 1 to 2.\n"_s},
        {{u"import"_s, audio, u"0"_s, u"1"_s, u"/nonexistent.wav"_s},
         u"Are you sure you want to replace 'sound 1 of bank 0' with '/nonexistent.wav'? "
         u"[Yes]\nFile error. Make sure the sound is a 16-bit mono WAV file.\n"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun refused = run(c.arguments + QStringList{u"--yes"_s});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, c.message);
        EXPECT_EQ(filesBelow(audio), before);
    }
}

// Slot 0 of 500 bytes names bank 0: the bank may grow to 500 bytes unasked, and no further without
// --yes; check then reports it.
TEST_F(CliSaChange, ABankOutgrowingTheSlotNamingItIsAskedAboutAndChecked) {
    fixture.nameSlotBank(0, 0);
    BankFolder files;
    // With the 60 bytes of sound 2 this makes 500, exactly the size of slot 0.
    const QString inside =
        files.write(u"inside.wav"_s, expectedWav(22050, 1, 16, QByteArray(440, 'i')));
    // Two bytes more, a single sample, make the bank 502 bytes. Slot 1 with its 2,000 bytes would
    // hold that, but what counts is the slot that names the bank.
    const QString outside =
        files.write(u"outside.wav"_s, expectedWav(22050, 1, 16, QByteArray(442, 'o')));
    const QString question =
        u"This change makes bank 0 ('GENRL') 502 bytes, 2 bytes larger than its own slot in "
        u"'BankSlot.dat', slot 0 of 500 bytes: the game loads it there and overwrites the slots "
        u"after it. Change it anyway? [Yes]"_s;

    CliRun done = run({u"import"_s, audio, u"0"_s, u"1"_s, inside, u"--yes"_s});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The warning about the missing backup is printed here, so the output is searched for the word
    // instead of being expected empty.
    EXPECT_FALSE(done.err.contains(u"slot"_s)) << done.err.toStdString();
    EXPECT_EQ(run({u"check"_s, audio}).exitCode, 0);
    // The state a declined import has to leave behind is this one, with inside.wav in place, and
    // no longer before.
    const auto grown = filesBelow(audio);

    done = run({u"import"_s, audio, u"0"_s, u"1"_s, outside});
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_EQ(filesBelow(audio), grown);
    done = run({u"import"_s, audio, u"0"_s, u"1"_s, outside, u"--yes"_s});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The answered backup warning stands in the same output, so the question is looked for within
    // it.
    EXPECT_TRUE(done.err.contains(question)) << done.err.toStdString();
    EXPECT_TRUE(done.out.isEmpty()) << done.out.toStdString();

    const CliRun checked = run({u"check"_s, audio});
    // Answering Yes lets the change through but does not settle the problem, so check still fails.
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out, u"Bank 0 ('GENRL') is 502 bytes, 2 bytes larger than its own slot in "
                           u"'BankSlot.dat', slot 0 of 500 bytes: the game loads it there and "
                           u"overwrites the slots after it.\n1 problem found.\n"_s);
}

TEST_F(CliSaChange, CompactReclaimsTheSpaceOfBanksWrittenAnewKeepingEverySound) {
    // Bank 0 shrinks from 160 to 60 bytes and is written anew at the end of GENRL, which leaves
    // its old place unused.
    ASSERT_EQ(run({u"clear"_s, audio, u"0"_s, u"1"_s, u"--yes"_s}).exitCode, 0);
    const QString list = run({u"list"_s, audio}).out;
    const CliRun compacted = run({u"compact"_s, audio});
    EXPECT_EQ(compacted.exitCode, 0) << compacted.err.toStdString();
    // The old place of bank 0 took 4,804 + 160 = 4,964 bytes. FEET was not changed, so it has
    // nothing to give back.
    EXPECT_EQ(compacted.out, u"FEET\t0 bytes reclaimed\nGENRL\t4,964 bytes reclaimed\n"_s);
    EXPECT_EQ(run({u"list"_s, audio}).out, list);
    // What is left is the two banks of GENRL with 4,804 bytes each, plus 60 bytes of samples in
    // bank 0 and 400 in bank 2.
    EXPECT_EQ(QFileInfo(fixture.pak(u"GENRL"_s)).size(), 2 * 4804 + 60 + 400);
    // A second run finds nothing more to reclaim. It also shows that --pak limits the command to
    // one pak.
    EXPECT_EQ(run({u"compact"_s, audio, u"--pak"_s, u"genrl"_s}).out,
              u"GENRL\t0 bytes reclaimed\n"_s);
}

TEST_F(CliSaChange, ABackupOfTheFolderBringsBackItsSounds) {
    const QString backup = out.filePath(u"Backup"_s);
    const QString listedBefore = run({u"list"_s, audio}).out;
    const CliRun backedUp = run({u"backup"_s, u"sa"_s, audio, backup});
    EXPECT_EQ(backedUp.exitCode, 0) << backedUp.err.toStdString();
    QString lines;
    // The order of the names is the order in which the program reports the files.
    for (const QString &name :
         {u"BankLkup.dat"_s, u"FEET"_s, u"GENRL"_s, u"PakFiles.dat"_s, u"BankSlot.dat"_s})
        lines += name + u" backed up into '"_s + QDir::toNativeSeparators(backup) + u"'.\n"_s;
    EXPECT_EQ(backedUp.out, lines);
    // The names in both maps are relative to their folder, so a backup elsewhere can equal the
    // folder it was made from.
    EXPECT_EQ(filesBelow(backup), before);
    // The backup is read-only: a second one over it is refused.
    EXPECT_EQ(run({u"backup"_s, u"sa"_s, audio, backup, u"--yes"_s}).exitCode, 1);

    ASSERT_EQ(run({u"clear"_s, audio, u"0"_s, u"1"_s, u"2"_s, u"--yes"_s}).exitCode, 0);
    // This goes through without --yes: the backup above is registered, and pitch has no question
    // of its own.
    ASSERT_EQ(run({u"pitch"_s, audio, u"2"_s, u"2"_s, u"--rate"_s, u"8000"_s}).exitCode, 0);
    const QString changed = listed(0);
    // The registered backup, or the one named.
    CliRun restored = run({u"restore"_s, audio, u"0"_s, u"2"_s});
    EXPECT_EQ(restored.exitCode, 1);
    EXPECT_EQ(restored.err, u"Are you sure want to restore 'sound 2 of bank 0'? [No]\n"_s);
    EXPECT_EQ(listed(0), changed);
    restored = run({u"restore"_s, audio, u"0"_s, u"1"_s, u"2"_s, u"--yes"_s});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    // Here the same backup is named outright, which must work as well as the registered one.
    restored = run({u"restore"_s, audio, u"2"_s, u"2"_s, u"--backup"_s, backup, u"--yes"_s});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(run({u"list"_s, audio}).out, listedBefore);
    // The listing compared above shows no samples, so each sound is exported from both folders and
    // compared. The backup can be read like any other audio folder.
    for (const QString &bank : {u"0"_s, u"2"_s}) {
        for (const QString &sound : {u"1"_s, u"2"_s}) {
            ASSERT_EQ(run({u"export"_s, audio, bank, sound, wav(u"now.wav"_s)}).exitCode, 0);
            ASSERT_EQ(run({u"export"_s, backup, bank, sound, wav(u"then.wav"_s)}).exitCode, 0);
            EXPECT_EQ(readFileBytes(wav(u"now.wav"_s)), readFileBytes(wav(u"then.wav"_s)));
        }
    }

    // A folder named that holds no backup is named back with what is wrong.
    const QString none = out.filePath(u"none"_s);
    // The first folder does not exist. The second does, and even contains the backup, but is not
    // one itself.
    const struct {
        QString folder;
        QString message;
    } refused[] = {
        {none, u"Cannot find the backup folder '"_s + QDir::toNativeSeparators(none) +
                   u"': it is not there.\n"_s},
        {out.path(), u"'"_s + QDir::toNativeSeparators(out.path()) +
                         u"' holds no backup of a San Andreas audio folder: it has no "_s +
                         QDir::toNativeSeparators(u"CONFIG/BankLkup.dat"_s) + u".\n"_s},
    };
    for (const auto &r : refused) {
        const CliRun refusedRun =
            run({u"restore"_s, audio, u"0"_s, u"1"_s, u"--backup"_s, r.folder, u"--yes"_s});
        EXPECT_EQ(refusedRun.exitCode, 1);
        EXPECT_EQ(refusedRun.err, r.message);
    }
}

TEST_F(CliSaChange, DiffSaysWhatDiffersAndRestoreAllBringsBackABankOrAPak) {
    const QString backup = out.filePath(u"Backup"_s);
    ASSERT_EQ(run({u"backup"_s, u"sa"_s, audio, backup}).exitCode, 0);
    const QString listedBefore = run({u"list"_s, audio}).out;
    // Three sounds in three banks are changed, each in another way: samples, headroom and rate.
    ASSERT_EQ(run({u"clear"_s, audio, u"0"_s, u"1"_s, u"--yes"_s}).exitCode, 0);
    ASSERT_EQ(run({u"headroom"_s, audio, u"1"_s, u"1"_s, u"--db"_s, u"-3"_s}).exitCode, 0);
    ASSERT_EQ(run({u"pitch"_s, audio, u"2"_s, u"2"_s, u"--rate"_s, u"8000"_s}).exitCode, 0);

    const CliRun differences = run({u"diff"_s, audio});
    EXPECT_EQ(differences.exitCode, 0) << differences.err.toStdString();
    // Rows follow the bank numbers and show the value in the backup first, then the one in the
    // folder now.
    EXPECT_EQ(differences.out, u"GENRL\t0\t1\tdata\nFEET\t1\t1\theadroom 0.00 dB -> -3.00 dB\n"
                               "GENRL\t2\t2\trate 22050 -> 8000\n"_s);
    // The count goes to the error output, so that the standard output holds nothing but rows.
    // Finding differences is no failure: the exit code stays 0.
    EXPECT_EQ(differences.err, u"3 of 5 sounds differ\n"_s);
    EXPECT_EQ(run({u"diff"_s, audio, u"--pak"_s, u"feet"_s}).out,
              u"FEET\t1\t1\theadroom 0.00 dB -> -3.00 dB\n"_s);

    // A bank or a pak, never the whole folder unasked; the question before anything changes.
    EXPECT_EQ(run({u"restore-all"_s, audio}).exitCode, 2);
    const auto changed = filesBelow(audio);
    const CliRun asked = run({u"restore-all"_s, audio, u"--bank"_s, u"0"_s});
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_EQ(asked.err, u"Are you sure want to restore all the sounds? [No]\n"_s);
    EXPECT_EQ(filesBelow(audio), changed);
    // The three runs use a bank, a pak with the backup named, and a pak in lower case. The last
    // covers banks 0 and 2, of which bank 0 is already restored by then.
    for (const QStringList &which : {QStringList{u"--bank"_s, u"0"_s},
                                     QStringList{u"--pak"_s, u"FEET"_s, u"--backup"_s, backup},
                                     QStringList{u"--pak"_s, u"genrl"_s}}) {
        const CliRun restored =
            run(QStringList{u"restore-all"_s, audio} + which + QStringList{u"--yes"_s});
        EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    }
    EXPECT_EQ(run({u"diff"_s, audio}).out, QString());
    EXPECT_EQ(run({u"list"_s, audio}).out, listedBefore);

    const QString none = out.filePath(u"none"_s);
    // The folder named must be refused although a good backup is registered: --backup goes before
    // the setting.
    for (const QStringList &command :
         {QStringList{u"diff"_s, audio},
          QStringList{u"restore-all"_s, audio, u"--bank"_s, u"0"_s, u"--yes"_s}}) {
        const CliRun refused = run(command + QStringList{u"--backup"_s, none});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, u"Cannot find the backup folder '"_s +
                                   QDir::toNativeSeparators(none) + u"': it is not there.\n"_s);
    }
}

TEST_F(CliSaChange, HistoryUndoAndRedoOfTheFolderAskFirstAndBringBackEachState) {
    // Three states follow one another: before, pitched and cleared. Undo and redo below move
    // between them and are compared byte for byte.
    ASSERT_EQ(run({u"pitch"_s, audio, u"2"_s, u"1"_s, u"--rate"_s, u"9000"_s, u"--yes"_s}).exitCode,
              0);
    const auto pitched = filesBelow(audio);
    ASSERT_EQ(run({u"clear"_s, audio, u"0"_s, u"1"_s, u"2"_s, u"--yes"_s}).exitCode, 0);
    const auto cleared = filesBelow(audio);

    const CliRun listed = run({u"history"_s, audio});
    EXPECT_EQ(listed.exitCode, 0);
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The newest change comes first, so the clear is number 2 and the pitch number 1.
    EXPECT_TRUE(lines[0].startsWith(u"2\t"_s));
    EXPECT_TRUE(lines[0].endsWith(u"\tClear 2 sounds"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u"\tPitch 'Bank 2, sound 1'"_s)) << lines[1].toStdString();

    const CliRun declined = run({u"undo"_s, audio});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains(u"Do you want to undo Clear 2 sounds?"_s))
        << declined.err.toStdString();
    EXPECT_EQ(filesBelow(audio), cleared);
    // Each undo takes back one change, the last that is not undone yet: first the clear, then the
    // pitch.
    ASSERT_EQ(run({u"undo"_s, audio, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(filesBelow(audio), pitched);
    ASSERT_EQ(run({u"undo"_s, audio, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(filesBelow(audio), before);
    // Undone changes stay in the history, marked as such, and can still be redone.
    EXPECT_EQ(run({u"history"_s, audio}).out.count(u"(undone)"_s), 2);
    // Redo goes the other way, from the oldest undone change on: the pitch, then the clear.
    ASSERT_EQ(run({u"redo"_s, audio, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(filesBelow(audio), pitched);
    ASSERT_EQ(run({u"redo"_s, audio, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(filesBelow(audio), cleared);

    // --to 1 undoes change 1 and all after it in one go, here both, and the question says so.
    const CliRun askedBack = run({u"undo"_s, audio, u"--to"_s, u"1"_s});
    EXPECT_EQ(askedBack.exitCode, 1);
    EXPECT_TRUE(askedBack.err.contains(
        u"Do you want to undo Pitch 'Bank 2, sound 1' and the change after it?"_s))
        << askedBack.err.toStdString();
    EXPECT_EQ(filesBelow(audio), cleared);
    ASSERT_EQ(run({u"undo"_s, audio, u"--to"_s, u"1"_s, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(filesBelow(audio), before);
    // Only the pitch is redone, so the last change in force is the pitch when the pak is altered
    // below.
    ASSERT_EQ(run({u"redo"_s, audio, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(filesBelow(audio), pitched);

    // A pak grown by another program: the folder no longer is as the change left it.
    QFile genrl(fixture.pak(u"GENRL"_s));
    ASSERT_TRUE(genrl.open(QIODevice::Append));
    genrl.write("more");
    // Closing writes out the four bytes before the folder is read and the program runs.
    genrl.close();
    const auto outside = filesBelow(audio);
    // Even --yes does not force this undo, and the four bytes added must still be there
    // afterwards.
    const CliRun refused = run({u"undo"_s, audio, u"--yes"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(
        refused.err.contains(u"The folder was changed outside Sondrel after this change."_s))
        << refused.err.toStdString();
    EXPECT_EQ(filesBelow(audio), outside);
}

} // namespace

} // namespace sondrel
