/*
 * Installs the build with cmake into a folder of its own and checks the result as a user would
 * find it. The install runs once, before the first test, and both tests share its folder until the
 * suite ends. One test looks at the files in place, the other runs the installed command-line
 * program on a bank kept elsewhere. Programs are started through one helper that returns exit code
 * and output together.
 */
#include "support/bank_fixture.h"
#include "support/build_paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The exit code is -1 for a program that crashed, so a check for 0 fails on it.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};

ProgramRun run(const QString &program, const QStringList &arguments) {
    QProcess process;
    // Errors land in the same text as normal output, so they show in failure messages and an
    // expected empty output covers both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

class Installed : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix = new BankFolder;
        const ProgramRun install =
            run(u"cmake"_s, {u"--install"_s, buildFolder(), u"--prefix"_s, prefix->folder()});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }
    static void TearDownTestSuite() {
        delete prefix;
        prefix = nullptr;
    }
    static QString path(const QString &relative) { return prefix->path(relative); }

    // A pointer, so the folder is made and removed with the suite and not with the program's
    // static objects.
    static BankFolder *prefix;
};

BankFolder *Installed::prefix = nullptr;

TEST_F(Installed, PutsEveryPieceOfTheDesktopApplicationInPlace) {
    for (const QString &file :
         {u"bin/sondrel"_s, u"bin/sondrel-cli"_s, u"share/sondrel/ReadMe.txt"_s,
          u"share/applications/sondrel.desktop"_s, u"share/mime/packages/sondrel.xml"_s,
          u"share/icons/hicolor/scalable/apps/sondrel.svg"_s,
          u"share/icons/hicolor/16x16/apps/sondrel.png"_s,
          u"share/icons/hicolor/256x256/apps/sondrel.png"_s})
        EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(path(u"bin/sondrel"_s)).isExecutable());

    const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    // A missing validator fails the test; it does not skip the check.
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-utils is not installed";
    const ProgramRun check = run(validate, {path(u"share/applications/sondrel.desktop"_s)});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.output, QString()); // not even a hint

    const QByteArray entry = readFileBytes(path(u"share/applications/sondrel.desktop"_s));
    EXPECT_TRUE(entry.contains("\nExec=sondrel %f\n"));
    // The same type name must be in the MIME package below, or the desktop could not match bank
    // files to the program.
    EXPECT_TRUE(entry.contains("MimeType=application/x-gta-sdt;"));
    EXPECT_TRUE(readFileBytes(path(u"share/mime/packages/sondrel.xml"_s))
                    .contains("type=\"application/x-gta-sdt\""));
}

TEST_F(Installed, ProgramsFindTheirDataFilesUnderShare) {
    BankFolder games;
    const QString bank = games.writeBank(u"ste.sdt"_s, backToBack({10, 20}));
    // The bank's own folder has no name list, so the name in the output can only come from the
    // installed one.
    prefix->write(u"share/sondrel/ste.sdf"_s, "Installed door\nInstalled engine\n");
    const ProgramRun list = run(path(u"bin/sondrel-cli"_s), {u"list"_s, bank});
    EXPECT_EQ(list.exitCode, 0) << list.output.toStdString();
    EXPECT_TRUE(list.output.startsWith(u"Installed door\t"_s)) << list.output.toStdString();
}

} // namespace

} // namespace sondrel
