/*
 * Runs the command line program on banks written into a temporary folder and checks its exit code,
 * its two output streams and the files it leaves. Results go to the standard output, while
 * questions, warnings and failures go to the error stream. The exit code is 0 for success, 1 for a
 * command that was understood but refused or failed, and 2 for wrong usage. Stored settings can
 * change what a command does, so they are cleared before each test.
 */
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class CliTest : public testing::Test {
protected:
    // Some tests store a backup folder and leave it there; without this the next test would run
    // with it.
    void SetUp() override { clearSettings(); }
    BankFolder folder;
};

// The GTA bank has no variation or loop values, yet its three cells stay as empty fields between
// tabs, so a column keeps its place whichever game the bank is from.
TEST_F(CliTest, ListsEveryRowTabSeparatedWithEmptyHiddenCells) {
    auto records = backToBack({1000, 2500});
    records[0].variationRange = 300;
    records[1].loopEnd = 1234;
    const QString gta2 = folder.writeBank(u"ste.sdt"_s, records);
    const QString gta = folder.writeBank(u"level001.sdt"_s, backToBack({1048576}));

    CliRun run = runSondrelCli({u"list"_s, gta2});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(
        run.out,
        u"Sound 1\t1,000 bytes\t22,050 Hz\t\u00B1 300 Hz\t0 bytes\tend of sound\t16\tmono\t1\n"
        u"Sound 2\t2,500 bytes\t22,050 Hz\t\u00B1 0 Hz\t0 bytes\t1,234 bytes\t16\tmono\t2\n"_s);

    run = runSondrelCli({u"list"_s, gta});
    EXPECT_EQ(run.out, u"Sound 1\t1,048,576 bytes\t22,050 Hz\t\t\t\t8\tmono\t1\n"_s);
}

// The GTA2 limit follows from the numbers: 3,500 bytes used and 6,096,500 left make 6,100,000.
TEST_F(CliTest, InfoGivesGameCountSizeAndLimit) {
    const QString gta2 = folder.writeBank(u"bil.sdt"_s, backToBack({1000, 2500}));
    const QString gta3 = folder.writeBank(u"sfx.sdt"_s, {{0, 10}});

    CliRun run = runSondrelCli({u"info"_s, gta2});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              u"game: GTA2\nsounds: 2\nsize: 3,500 bytes\nlimit: 6,096,500 bytes under limit\n"_s);
    run = runSondrelCli({u"info"_s, gta3});
    EXPECT_EQ(run.out, u"game: GTA3\nsounds: 1\nsize: 10 bytes\nlimit: no limit\n"_s);
}

TEST_F(CliTest, ReportsFailuresAndUsage) {
    // The file named is the one missing, whether or not a data file lies beside it.
    const QString missing = folder.path(u"gone.sdt"_s);
    // Only the data file of this name exists, and the bank is then asked for with a mistyped
    // ending; the message must repeat the name as typed.
    folder.write(u"typo.raw"_s, "data");
    const QString typo = folder.path(u"typo.sdr"_s);
    for (const QString &named : {missing, typo}) {
        const CliRun run = runSondrelCli({u"list"_s, named});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err, u"Cannot find '"_s + QDir::toNativeSeparators(named) + u"'\n"_s);
    }
    // The data file is looked for first, as the window does.
    CliRun run = runSondrelCli({u"list"_s, folder.write(u"lone.sdt"_s, QByteArray(24, 0))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              u"Cannot find '"_s + QDir::toNativeSeparators(folder.path(u"lone.raw"_s)) + u"'\n"_s);

    // Usage is judged before the disk is looked at: two of these name a missing file and still
    // exit with 2, not 1.
    for (const QStringList &wrong :
         {QStringList{}, QStringList{u"list"_s}, QStringList{u"frobnicate"_s, missing},
          QStringList{u"info"_s, missing, u"extra"_s}}) {
        run = runSondrelCli(wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(u"Usage:"_s));
    }

    // Help that was asked for is a result, so it goes to the standard output with exit code 0,
    // unlike the same text after a mistake.
    run = runSondrelCli({u"--help"_s});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(u"Usage:"_s));
}

TEST_F(CliTest, ReadsBanksInsideTheBackupFolder) {
    const QString sdt = folder.writeBank(u"wil.sdt"_s, backToBack({5}));
    // The temporary QSettings is destroyed at the end of the statement and its value written out
    // with it, before the program looks for it.
    QSettings(u"Sondrel"_s, u"Sondrel"_s).setValue(u"Options/BackupDir2"_s, folder.folder());
    const CliRun run = runSondrelCli({u"info"_s, sdt});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(u"game: GTA2\nsounds: 1\n"_s));
}

TEST_F(CliTest, ExportsTheWholeSoundOrItsLoopSection) {
    std::vector<TestRecord> records = backToBack({100, 400});
    // In order: offset, length, sample rate, variation, loop start and loop end. The loop
    // positions are bytes from the start of the sound, so the loop is 300 - 100 = 200 bytes from
    // 100 + 100 = 200 in the data file.
    records[1] = {100, 400, 11025, 0, 100, 300};
    const QString sdt = folder.writeBank(u"ste.sdt"_s, records);
    const QByteArray raw = readFileBytes(folder.path(u"ste.raw"_s));
    const QString out = folder.path(u"out.wav"_s);

    CliRun run = runSondrelCli({u"export"_s, sdt, u"2"_s, out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readFileBytes(out), expectedWav(11025, 1, 16, raw.mid(100, 400)));

    run = runSondrelCli({u"export"_s, sdt, u"2"_s, out, u"--loop"_s});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readFileBytes(out), expectedWav(11025, 1, 16, raw.mid(200, 200)));

    // Options may also come before the bank. The file is the 44 bytes of a WAV header and the 100
    // bytes of sound 1.
    run = runSondrelCli({u"export"_s, u"--random"_s, sdt, u"1"_s, out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readFileBytes(out).size(), 144);
}

TEST_F(CliTest, RefusesSoundsThatAreNotThere) {
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack({10, 10}));
    // The number just below the first sound, the one just past the last, and no number at all. The
    // last is also a refusal with exit code 1, not wrong usage.
    for (const QString &number : {u"0"_s, u"3"_s, u"x"_s}) {
        const CliRun run = runSondrelCli({u"export"_s, sdt, number, folder.path(u"o.wav"_s)});
        EXPECT_EQ(run.exitCode, 1) << number.toStdString();
        EXPECT_TRUE(run.err.contains(u"numbered 1 to 2"_s)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(folder.path(u"o.wav"_s)));
    }
    // An option that one command takes is still wrong usage for another: --loop goes with export
    // and play, not with list.
    for (const QStringList &wrong :
         {QStringList{u"export"_s, sdt, u"1"_s}, QStringList{u"play"_s, sdt, u"1"_s, u"--fast"_s},
          QStringList{u"list"_s, sdt, u"--loop"_s}})
        EXPECT_EQ(runSondrelCli(wrong).exitCode, 2) << wrong.join(u' ').toStdString();

    // A sound whose loop ends before it starts cannot be written.
    const QString broken = folder.writeBank(u"wil.sdt"_s, {{0, 100, 8000, 0, 50, 20}});
    // The loop would be 20 - 50 = -30 bytes long.
    const CliRun run =
        runSondrelCli({u"export"_s, broken, u"1"_s, folder.path(u"o.wav"_s), u"--loop"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, u"File error\n"_s);
}

TEST_F(CliTest, PlaysOnceOrLoopsUntilInterrupted) {
    // 4,410 bytes are 2,205 samples, 100 ms at 22,050 Hz. Played once it ends by itself, while the
    // 700 ms waited for below are seven times its length.
    const QString sdt = folder.writeBank(u"ste.sdt"_s, {{0, 4410, 22050, 0, 0, -1}});
    const CliRun once = runSondrelCli({u"play"_s, sdt, u"1"_s});
    EXPECT_EQ(once.exitCode, 0) << once.err.toStdString();

    QProcess looping;
    // Started without waiting for the end, which a looping sound does not reach by itself.
    startSondrelCli(looping, {u"play"_s, sdt, u"1"_s, u"--loop"_s});
    ASSERT_TRUE(looping.waitForStarted());
    EXPECT_FALSE(looping.waitForFinished(700)); // still looping
    // The program has to catch the request and leave in order: a process simply killed by the
    // signal would not count as a normal exit.
    looping.terminate();
    ASSERT_TRUE(looping.waitForFinished(5000));
    EXPECT_EQ(looping.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(looping.exitCode(), 0);
}

TEST_F(CliTest, ImportsAndClearsOnlyWithYes) {
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack({100, 200, 300}));
    // A PCM file of one channel and 16 bits at 11,025 Hz, with 4 bytes of data, so both the size
    // and the rate of sound 2 must change.
    const QString wav = folder.write(
        u"in.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 11025, 16)) + chunk("data", "abcd")));
    const QByteArray raw = readFileBytes(folder.path(u"ste.raw"_s));

    // Without --yes the question is printed and taken as answered with no, so the data file must
    // stay byte for byte the same.
    CliRun run = runSondrelCli({u"import"_s, sdt, u"2"_s, wav});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(u"Are you sure you want to replace 'Sound 2' with '"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFileBytes(folder.path(u"ste.raw"_s)), raw);

    run = runSondrelCli({u"import"_s, sdt, u"2"_s, wav, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"WARNING! The backups for this file could not be found."_s));
    EXPECT_EQ(runSondrelCli({u"list"_s, sdt}).out.split(u'\n')[1].section(u'\t', 1, 2),
              u"4 bytes\t11,025 Hz"_s);

    // A sound named twice is counted and cleared once.
    run = runSondrelCli({u"clear"_s, sdt, u"3"_s, u"1"_s, u"3"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(u"Are you sure want to clear these 2 sounds? [Yes]"_s));
    // Cleared sounds take no room: of 100, 4 and 300 bytes the 4 imported into sound 2 are left.
    EXPECT_EQ(readFileBytes(folder.path(u"ste.raw"_s)), "abcd");

    // What is no sound is refused with the window's message.
    const QString text = folder.write(u"text.wav"_s, "plain text");
    run = runSondrelCli({u"import"_s, sdt, u"1"_s, text, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.endsWith(u"File error. Make sure the sound is a 16-bit mono WAV file.\n"_s));
}

TEST_F(CliTest, RefusesToChangeABankInTheBackupFolder) {
    const QString sdt = folder.writeBank(u"wil.sdt"_s, backToBack({5}));
    const QByteArray raw = readFileBytes(folder.path(u"wil.raw"_s));
    QSettings(u"Sondrel"_s, u"Sondrel"_s).setValue(u"Options/BackupDir"_s, folder.folder());
    // --yes does not get past this refusal. The folder is stored under BackupDir here and under
    // BackupDir2 in the reading test, with a bank of the same name, so writing is refused under
    // the one key while reading is allowed under the other.
    const CliRun run = runSondrelCli({u"clear"_s, sdt, u"1"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(u"This file is a backup."_s));
    EXPECT_EQ(readFileBytes(folder.path(u"wil.raw"_s)), raw);
}

} // namespace

} // namespace sondrel
