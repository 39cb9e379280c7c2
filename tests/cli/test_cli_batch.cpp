/*
 * Checks the export-all and import-all commands and the progress line that TerminalProgress draws.
 * Each CliBatch test starts from cleared settings and a new bank of two sounds, 100 and 200 bytes
 * long, then runs commands that hand their state on through files and settings, so the order of
 * the runs within a test matters. Exit code 0 stands for done, 1 for refused or failed and 2 for
 * wrong usage. The progress test reads back what was drawn on a pseudo-terminal and in a plain
 * file.
 */
#include "cli/terminal_progress.h"
#include "settings/settings_store.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class CliBatch : public testing::Test {
protected:
    // Settings are cleared first, so that a backup folder saved by an earlier test cannot answer
    // for --changed.
    void SetUp() override {
        clearSettings();
        sdt = games.writeBank(u"ste.sdt"_s, backToBack({100, 200}));
    }
    BankFolder games, out;
    QString sdt;
};

TEST_F(CliBatch, ExportAllWritesEverySoundAndAsksBeforeReplacing) {
    CliRun run = runSondrelCli({u"export-all"_s, sdt, out.folder()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"2 sounds and sounds.csv written to '"_s +
                           QDir::toNativeSeparators(out.folder()) + u"'.\n"_s);
    EXPECT_EQ(run.err, QString()); // no terminal, so no progress line
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::Files),
              QStringList({u"0001.wav"_s, u"0002.wav"_s, u"sounds.csv"_s}));

    // Four bytes in place of sound 1, so the content tells whether a refused export touched the
    // file.
    out.write(u"0001.wav"_s, "mine");
    run = runSondrelCli({u"export-all"_s, sdt, out.folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"already holds 3 files of this export"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFileBytes(out.path(u"0001.wav"_s)), "mine");

    run = runSondrelCli({u"export-all"_s, sdt, out.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0);
    // The 44-byte WAV header and the sound's 100 bytes have replaced the four bytes written above.
    EXPECT_EQ(readFileBytes(out.path(u"0001.wav"_s)).size(), 144);
}

TEST_F(CliBatch, ExportAllMakesAMissingFolderAndRefusesWrongUsage) {
    const QString folder = out.path(u"new/sounds"_s);
    EXPECT_EQ(runSondrelCli({u"export-all"_s, sdt, folder}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(folder + u"/sounds.csv"_s));
    EXPECT_EQ(runSondrelCli({u"export-all"_s, sdt}).exitCode, 2);
    EXPECT_EQ(runSondrelCli({u"export-all"_s, sdt, folder, u"--loop"_s}).exitCode, 2);
}

TEST_F(CliBatch, ImportAllPutsBackWhatDiffersInOneRewrite) {
    ASSERT_EQ(runSondrelCli({u"export-all"_s, sdt, out.folder()}).exitCode, 0);
    const QByteArray sdtBefore = readFileBytes(sdt);
    CliRun run = runSondrelCli({u"import-all"_s, sdt, out.folder()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              u"Nothing changed: the 2 sounds of sounds.csv are as the bank has them.\n"_s);
    EXPECT_EQ(readFileBytes(sdt), sdtBefore);

    // Sound 2 shrinks from 200 bytes to 20, while 0001.wav still matches the bank: one sound
    // differs.
    out.write(u"0002.wav"_s, expectedWav(8000, 1, 16, QByteArray(20, 'x')));
    run = runSondrelCli({u"import-all"_s, sdt, out.folder()});
    EXPECT_EQ(run.exitCode, 1); // the question answered No
    EXPECT_TRUE(run.err.contains(u"Are you sure you want to change 1 sound with the files of"_s));
    EXPECT_EQ(readFileBytes(sdt), sdtBefore);

    run = runSondrelCli({u"import-all"_s, sdt, out.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"1 sound replaced, 1 unchanged\n"_s);
    // Sound 1's 100 bytes plus the new 20: the data file shrinks from 300 bytes, with no gap left.
    EXPECT_EQ(QFile(games.path(u"ste.raw"_s)).size(), 120);

    out.write(u"0001.wav"_s, "not a sound");
    run = runSondrelCli({u"import-all"_s, sdt, out.folder(), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"sounds.csv, line 2: '0001.wav': File error."_s))
        << run.err.toStdString();
}

TEST_F(CliBatch, ExportAllChangedWritesOnlyWhatDiffersFromTheBackup) {
    std::vector<TestRecord> original = backToBack({100, 200});
    // Only the sample rate of sound 2 differs from the bank, and that alone has to count as a
    // change.
    original[1].sampleRate = 11025;
    BankFolder backups;
    backups.writeBank(u"ste.sdt"_s, original);

    CliRun run = runSondrelCli({u"export-all"_s, sdt, out.path(u"mod"_s), u"--changed"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, u"The backups for this file could not be found.\n"_s);
    EXPECT_TRUE(QDir(out.folder()).isEmpty()); // not even the folder

    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, backups.folder());
    run = runSondrelCli({u"export-all"_s, sdt, out.folder(), u"--changed"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"1 sound and sounds.csv written to '"_s +
                           QDir::toNativeSeparators(out.folder()) + u"'.\n"_s);
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::Files),
              QStringList({u"0002.wav"_s, u"sounds.csv"_s}));
    // The row carries the bank's own rate of 22,050 Hz, not the backup's 11,025.
    EXPECT_TRUE(readFileBytes(out.path(u"sounds.csv"_s))
                    .endsWith("\r\n2,0002.wav,Sound 2,22050,0,0,,16,1\r\n"));

    // The bank against itself: nothing differs, nothing is written.
    const BankFolder empty;
    // The saved setting still names the folder where sound 2 differs, so this result also shows
    // that --backup goes before it.
    run = runSondrelCli(
        {u"export-all"_s, sdt, empty.folder(), u"--changed"_s, u"--backup"_s, games.folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(u"No sound of this file differs from its backup"_s));
    EXPECT_TRUE(QDir(empty.folder()).isEmpty());

    EXPECT_EQ(
        runSondrelCli({u"export-all"_s, sdt, out.folder(), u"--backup"_s, games.folder()}).exitCode,
        2);
    EXPECT_TRUE(runSondrelCli({u"--help"_s})
                    .out.contains(u"export-all BANK.sdt FOLDER --changed [--backup FOLDER]"_s));
    // Settings outlast the objects of this test, so the backup folder saved above is taken out for
    // later tests.
    clearSettings();
}

TEST(TerminalProgress, DrawsOneLineOnATerminalAndNothingElsewhere) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    FILE *terminal = fdopen(slave, "w");
    {
        // The inner scope destroys the progress object while the stream is still open, as the line
        // is wiped through that stream at the end.
        TerminalProgress progress(terminal);
        progress.setItem(u"Door open"_s);
        progress.setBytes(500, 1000);
        progress.setBytes(1000, 1000);
    }
    std::fclose(terminal);
    // A terminal hands its output over in pieces; the closed end reads as an error.
    QByteArray shown;
    char piece[256];
    for (ssize_t got; (got = read(master, piece, sizeof piece)) > 0;)
        shown.append(piece, got);
    close(master);
    EXPECT_TRUE(shown.contains("100% 1,000 of 1,000 bytes  Door open")) << shown.constData();
    EXPECT_FALSE(shown.contains('\n'));
    EXPECT_TRUE(shown.endsWith('\r')); // the line is wiped at the end

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // fclose closes the descriptor it was given, so the stream gets a duplicate and the file keeps
    // its own for size().
    FILE *plain = fdopen(dup(file.handle()), "w");
    {
        TerminalProgress progress(plain);
        progress.setBytes(1000, 1000);
    }
    std::fclose(plain);
    EXPECT_EQ(file.size(), 0);
}

} // namespace

} // namespace sondrel
