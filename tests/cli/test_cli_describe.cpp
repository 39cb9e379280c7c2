/*
 * Checks that describe stores a user's name for a sound, that list then shows it, and that names
 * survive a failed write and several writers at once. The names are in a file in the user's
 * description folder, which the tests share, so they remove that folder before they rely on its
 * content and again at the end. The failure is forced by running the program under a file size
 * limit. The last test starts four processes that all change the same file.
 */
#include "bank/user_descriptions.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <array>
#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The first cell of each listed row.
QStringList names(const QString &listing) {
    QStringList first;
    // Skipping empty parts drops the piece after the final newline, so that the result has one
    // entry per listed sound.
    for (const QString &row : listing.split(u'\n', Qt::SkipEmptyParts))
        first.append(row.section(u'\t', 0, 0));
    return first;
}

// The user's description file for a bank named ste.
QString usersFile() {
    return QDir(userDescriptionFolder()).filePath(u"ste.sdf"_s);
}

// sondrel-cli with every file it writes held below limit bytes: a write past it fails, as on a
// full disk, instead of ending the program.
CliRun runWithFileSizeLimit(const QStringList &arguments, rlim_t limit) {
    QProcess process;
    // Runs in the child between fork and exec, so the test's own process is not limited. Both the
    // limit and the ignored signal carry over into the program that is then started, which sees an
    // ordinary write error.
    process.setChildProcessModifier([limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
    });
    startSondrelCli(process, arguments);
    process.waitForFinished(60000);
    // A crash is reported as -1, which cannot be mistaken for one of the program's exit codes.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(CliDescribe, NamesASoundThatTheListingThenShows) {
    QDir(userDescriptionFolder()).removeRecursively();
    BankFolder folder;
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack({10, 20}));
    ASSERT_EQ(runSondrelCli({u"describe"_s, sdt, u"2"_s, u"Tyre screech"_s}).exitCode, 0);
    EXPECT_EQ(names(runSondrelCli({u"list"_s, sdt}).out),
              (QStringList{u"Sound 1"_s, u"Tyre screech"_s}));
    // The line number is the sound number: sound 1 has no name and leaves an empty line before
    // sound 2's.
    EXPECT_EQ(readFileBytes(QDir(userDescriptionFolder()).filePath(u"ste.sdf"_s)),
              "\r\nTyre screech\r\n");

    // Leaving out the text removes the name, and the listing goes back to the default "Sound 2".
    ASSERT_EQ(runSondrelCli({u"describe"_s, sdt, u"2"_s}).exitCode, 0);
    EXPECT_EQ(names(runSondrelCli({u"list"_s, sdt}).out),
              (QStringList{u"Sound 1"_s, u"Sound 2"_s}));

    const CliRun noSuchSound = runSondrelCli({u"describe"_s, sdt, u"3"_s, u"x"_s});
    EXPECT_EQ(noSuchSound.exitCode, 1);
    EXPECT_FALSE(noSuchSound.err.isEmpty());
    EXPECT_EQ(runSondrelCli({u"describe"_s, sdt}).exitCode, 2);
    EXPECT_TRUE(runSondrelCli({u"--help"_s}).out.contains(u"describe BANK.sdt N [TEXT]"_s));
    QDir(userDescriptionFolder()).removeRecursively();
}

TEST(CliDescribe, AWriteThatFailsSaysFileErrorAndKeepsEveryOldName) {
    QDir(userDescriptionFolder()).removeRecursively();
    BankFolder folder;
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack(std::vector<int32_t>(40, 10)));
    QByteArray before;
    // These lines add up to 1,191 bytes, so the limit of half that is 595. Renaming sound 3
    // shortens the file by only 17 bytes, so writing it anew is sure to run into the limit.
    for (int i = 1; i <= 40; ++i)
        before += "The user's name for sound " + QByteArray::number(i) + "\r\n";
    QDir().mkpath(userDescriptionFolder());
    QFile file(usersFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before);
    // Closing flushes the names to the file, so the program finds them all when it starts.
    file.close();

    const CliRun failed = runWithFileSizeLimit({u"describe"_s, sdt, u"3"_s, u"A new name"_s},
                                               rlim_t(before.size() / 2));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, u"File error\n"_s);
    EXPECT_EQ(readFileBytes(usersFile()), before);
    // No half-written copy is left beside it, only the empty file that carries the lock.
    EXPECT_EQ(QDir(userDescriptionFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u".ste.sdf.lock"_s, u"ste.sdf"_s}));
    EXPECT_EQ(QFileInfo(QDir(userDescriptionFolder()).filePath(u".ste.sdf.lock"_s)).size(), 0);
    QDir(userDescriptionFolder()).removeRecursively();
}

TEST(CliDescribe, DescribesAtTheSameTimeKeepEveryName) {
    BankFolder folder;
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack(std::vector<int32_t>(4, 10)));
    // Whether the writers collide depends on timing, so the race is repeated.
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QDir(userDescriptionFolder()).removeRecursively();
        std::array<QProcess, 4> describes;
        QStringList expected;
        for (int i = 0; i < int(describes.size()); ++i) {
            // The round number is part of the name, so one left from an earlier round cannot pass
            // for this round's.
            expected.append(u"Round %1 sound %2"_s.arg(round).arg(i + 1));
            startSondrelCli(describes[i],
                            {u"describe"_s, sdt, QString::number(i + 1), expected[i]});
        }
        // Waiting begins only once all four are started, which lets them overlap.
        for (QProcess &describe : describes)
            describe.waitForFinished(60000);
        const QStringList listed = names(runSondrelCli({u"list"_s, sdt}).out);
        for (int i = 0; i < int(describes.size()); ++i) {
            // Only a describe that reported success is held to its name; one that failed made no
            // promise. value(i) gives an empty string for a missing row, so a short listing fails
            // the comparison instead of stopping the test.
            if (describes[i].exitStatus() == QProcess::NormalExit && describes[i].exitCode() == 0) {
                EXPECT_EQ(listed.value(i), expected[i]);
            }
        }
    }
    QDir(userDescriptionFolder()).removeRecursively();
}

} // namespace

} // namespace sondrel
