// Banks whose files or folder another user owns, changed by sondrel-cli running as nobody.
#include "support/bank_fixture.h"
#include "support/build_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The setpriv arguments in runAsNobody() spell out the same number. The two must agree, or own()
// gives the files to someone other than the user the program runs as.
constexpr uid_t Nobody = 65534;

class CliPermissions : public testing::Test {
protected:
    void SetUp() override {
        const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
        // Giving files to another user takes root, so a run as an ordinary user skips these tests
        // instead of failing them.
        if (geteuid() != 0 || setpriv.isEmpty())
            GTEST_SKIP() << "needs root and setpriv to act as another user";
        // Outside the test's own temporary folder, which only root may enter.
        ASSERT_TRUE(root.isValid());
        // QTemporaryDir makes its folder with mode 0700: without this, nobody could reach neither
        // the bank nor its home.
        chmod(QFile::encodeName(root.path()).constData(), 0755);
        // This folder stays root's, so under a usual umask nobody cannot create or rename files in
        // it. The first test depends on that.
        QDir(root.path()).mkpath(u"bank"_s);
        QDir(root.path()).mkpath(u"home"_s);
        own(home(), 0755);
        sdt = bank(u"ste.sdt"_s);
        raw = bank(u"ste.raw"_s);
        // Only the copies are changed, so the fixture's ste.raw keeps the original bytes to
        // compare with.
        QFile::copy(fixture.writeBank(u"ste.sdt"_s, backToBack({10, 10, 10})), sdt);
        QFile::copy(fixture.path(u"ste.raw"_s), raw);
    }
    QString bank(const QString &name) const { return root.filePath(u"bank/"_s + name); }
    QString home() const { return root.filePath(u"home"_s); }
    // The number serves as the group too. A failed ASSERT_EQ ends own() alone, not the test
    // calling it.
    static void own(const QString &path, mode_t mode, uid_t user = Nobody) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), user, user), 0);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // sondrel-cli as nobody, with a home of its own.
    std::pair<int, QString> runAsNobody(const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Left as they are, these would point to root's folders, where nobody may not write.
        for (const QString &name :
             {u"HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"TMPDIR"_s})
            env.insert(name, home());
        env.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
        process.setProcessEnvironment(env);
        // The supplementary groups go as well, so that no group of root's opens a file to the
        // program.
        process.start(u"setpriv"_s,
                      QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                                  builtProgram(u"sondrel-cli"_s)} +
                          arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

    BankFolder fixture;
    QTemporaryDir root{u"/tmp/sondrel-permissions-XXXXXX"_s};
    QString sdt;
    QString raw;
};

TEST_F(CliPermissions, WritableFilesInAFolderOfSomeoneElseAreChangedInPlace) {
    own(sdt, 0644);
    own(raw, 0644);
    const auto [exitCode, err] = runAsNobody({u"clear"_s, sdt, u"3"_s, u"--yes"_s});
    EXPECT_EQ(exitCode, 0) << err.toStdString();
    // Clearing the third of three 10-byte sounds leaves the first 20 of the 30 bytes.
    EXPECT_EQ(readFileBytes(raw), readFileBytes(fixture.path(u"ste.raw"_s)).left(20));
    // Hidden files are counted, so a temporary file left beside the two would show.
    EXPECT_EQ(QDir(root.filePath(u"bank"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    struct stat info {};
    stat(QFile::encodeName(raw).constData(), &info);
    EXPECT_EQ(info.st_uid, Nobody);
}

TEST_F(CliPermissions, FilesThatCannotBeMadeWritableAreLeftAlone) {
    // Nobody does not own these files, so it can neither write them nor change their mode.
    own(sdt, 0444, 0);
    own(raw, 0444, 0);
    // A folder anyone may write: renaming a new file over the bank would succeed.
    own(root.filePath(u"bank"_s), 0777, 0);
    const QByteArray before = readFileBytes(raw);
    const auto [exitCode, err] = runAsNobody({u"clear"_s, sdt, u"1"_s, u"--yes"_s});
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(err.endsWith(u"The file is read-only\n"_s)) << err.toStdString();
    EXPECT_EQ(readFileBytes(raw), before);
    // WriteOwner is the bit in the file's mode, whoever asks, so it tells the truth although the
    // test itself runs as root.
    EXPECT_EQ(QFile::permissions(sdt) & QFileDevice::WriteOwner, 0);
}

} // namespace

} // namespace sondrel
