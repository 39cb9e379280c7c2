// What sondrel-cli writes, and what it refuses to read or write.
#include "cli/cli_commands.h"

#include "support/bank_fixture.h"
#include "support/cli_runner.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Flushes what was written and goes back to the start, as a stream needs such a step between
// writing and reading, then reads in pieces until fread gives 0. The caller still owns and closes
// the file.
QByteArray readAll(FILE *file) {
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char piece[4096];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;)
        bytes.append(piece, qsizetype(got));
    return bytes;
}

// Output is kept as raw bytes, so NUL bytes and exact UTF-8 can be compared.
struct InProcessRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Calls runCli in the test's own process, where the program folder can be chosen. Without 'out'
// the output goes to a temporary file and comes back in the result; a stream passed in stays the
// caller's, is neither read nor closed here, and leaves the result's out empty.
InProcessRun runInProcess(const QStringList &arguments, const QString &programFolder,
                          FILE *out = nullptr) {
    FILE *ownOut = out ? nullptr : std::tmpfile();
    FILE *err = std::tmpfile();
    const int exitCode = runCli(arguments, programFolder, out ? out : ownOut, err);
    InProcessRun run{exitCode, ownOut ? readAll(ownOut) : QByteArray(), readAll(err)};
    if (ownOut)
        std::fclose(ownOut);
    std::fclose(err);
    return run;
}

// A failed ASSERT leaves only this helper: the test itself goes on, marked as failed.
void makeFifo(const QString &path) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// 'program' is handed to runCli as the program's folder, where description files are looked for;
// 'games' holds the banks.
class CliOutput : public testing::Test {
protected:
    BankFolder program;
    BankFolder games;
};

TEST_F(CliOutput, WritesADescriptionWithANulByteWhole) {
    // The length of 11 bytes is given because a plain C string would end at the NUL.
    program.write(u"ste.sdf"_s, QByteArray("Do\0or\nHorn\n", 11));
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10, 20}));
    const InProcessRun run = runInProcess({u"list"_s, sdt}, program.folder());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QByteArray("Do\0or\t10 bytes", 14))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nHorn\t20 bytes"));
}

// The program answers these from texts written at build time, without loading the command line:
// they must be the command line's own.
TEST_F(CliOutput, ProgramAnswersHelpAndAMissingCommandAsTheCommandLineDoes) {
    for (const QStringList &arguments :
         {QStringList{u"--help"_s}, QStringList{u"frobnicate"_s, u"--help"_s}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const InProcessRun expected = runInProcess(arguments, program.folder());
        const CliRun run = runSondrelCli(arguments);
        EXPECT_EQ(run.exitCode, expected.exitCode);
        EXPECT_EQ(run.out.toUtf8(), expected.out);
        EXPECT_EQ(run.err.toUtf8(), expected.err);
    }
}

TEST_F(CliOutput, AProgramWithoutItsLibrarySaysSoAndStillAnswersHelp) {
    // Only the program is copied, so its library is not in the folder beside it.
    const QString alone = program.path(u"sondrel-cli"_s);
    ASSERT_TRUE(QFile::copy(builtProgram(u"sondrel-cli"_s), alone));
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10, 20}));
    QProcess process;
    process.start(alone, {u"list"_s, sdt});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    EXPECT_TRUE(process.readAllStandardError().startsWith("Cannot load 'libsondrel_cli.so'"));
    process.start(alone, {u"--help"_s});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("Usage: sondrel-cli COMMAND"));
}

TEST_F(CliOutput, AListingThatCannotBeWrittenFails) {
    // Writes to /dev/full fail for lack of space. A listing this short can stay in the stream's
    // buffer, so the error may show only when the stream is flushed.
    FILE *full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10, 20}));
    for (const QString &command : {u"list"_s, u"info"_s}) {
        const InProcessRun run = runInProcess({command, sdt}, program.folder(), full);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "File error\n");
        // The stream's error flag stays set until cleared, and would carry the failure of list
        // over to info.
        std::clearerr(full);
    }
    std::fclose(full);
}

TEST_F(CliOutput, RefusesSpecialFilesAtOnce) {
    // An index file that is a FIFO: refused, never waited on (the runner gives up after a minute).
    games.write(u"ste.raw"_s, QByteArray(10, 'r'));
    makeFifo(games.path(u"ste.sdt"_s));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    const CliRun run = runSondrelCli({u"list"_s, games.path(u"ste.sdt"_s)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, u"File error\n"_s);

    // A description file that is a FIFO counts as missing.
    makeFifo(program.path(u"bil.sdf"_s));
    const QString bil = games.writeBank(u"bil.sdt"_s, backToBack({10}));
    const InProcessRun listed = runInProcess({u"list"_s, bil}, program.folder());
    EXPECT_EQ(listed.exitCode, 0);
    // Without a description the sound is listed by its number.
    EXPECT_TRUE(listed.out.startsWith("Sound 1\t10 bytes"));
}

TEST_F(CliOutput, ATemporaryFolderOthersCouldUseIsRefused) {
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10}));
    BankFolder temp;
    // The name ends in the effective user ID: user 1000 gets 'sondrel-1000'.
    const QString shared = temp.path(u"sondrel-"_s + QString::number(geteuid()));
    ASSERT_TRUE(QDir().mkpath(shared));
    // Set apart from mkpath, whose result depends on the umask; 0777 lets every user write to the
    // folder.
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0777), 0);

    QProcess process;
    startSondrelCli(process, {u"play"_s, sdt, u"1"_s}, {{u"TMPDIR"_s, temp.folder()}});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                    .startsWith(u"Cannot use the temporary folder '"_s + shared + u"'"_s));
    // Hidden files are counted too: the refusal must leave no file of any such kind behind.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// The folder was once made at the root of the file system instead.
TEST_F(CliOutput, AMissingTemporaryFolderIsRefusedByNameAndNothingIsMade) {
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10}));
    BankFolder temp;
    // Only the path is put together; the folder is not made, as TMPDIR has to name one that is
    // missing.
    const QString missing = temp.path(u"gone"_s);

    QProcess process;
    startSondrelCli(process, {u"play"_s, sdt, u"1"_s}, {{u"TMPDIR"_s, missing}});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              u"Cannot use the temporary folder '"_s + missing +
                  u"': it does not exist. Sounds cannot be played or dragged until it can be "
                  u"used.\n"_s);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace

} // namespace sondrel
