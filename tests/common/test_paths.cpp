/*
 * Checks the path helpers for splitting off a folder, deleting quietly and looking up a name
 * whatever its letter case. The tests on files work in temporary folders of their own, and the
 * first only handles strings. A lookup that finds nothing hands back the path it was given, so the
 * expected values cover misses as well as hits.
 */
#include "common/paths.h"

#include "support/bank_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sondrel {

namespace {

TEST(FolderOf, KeepsTheLastSeparator) {
    EXPECT_EQ(FolderOf(QStringLiteral("/games/gta2/data/audio/bil.sdt")),
              QStringLiteral("/games/gta2/data/audio/"));
    // Without a separator there is no folder part, so the result is empty.
    EXPECT_EQ(FolderOf(QStringLiteral("bil.sdt")), QString());
    EXPECT_EQ(FolderOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(FolderOf(QStringLiteral("/games/audio/")), QStringLiteral("/games/audio/"));
}

TEST(DeleteIfExists, RemovesPlainFilesAndNeverFails) {
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.tmp"));
    const QString readOnly = dir.filePath(QStringLiteral("readonly.tmp"));
    // Each QFile closes as it leaves the loop body, so no file is still open when deletion is
    // tried.
    for (const QString &path : {present, readOnly}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Unix lets a read-only file be deleted if its folder is writable, yet this one is expected to
    // stay.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);

    DeleteIfExists(present);
    DeleteIfExists(readOnly);
    DeleteIfExists(dir.filePath(QStringLiteral("missing.tmp")));
    DeleteIfExists(dir.path());
    DeleteIfExists(QString());

    EXPECT_FALSE(QFile::exists(present));
    EXPECT_TRUE(QFile::exists(readOnly));
    EXPECT_TRUE(QFile::exists(dir.path()));
}

TEST(FindAnyCase, FindsTheNameInAnyLetterCaseOfItsKind) {
    QTemporaryDir dir;
    const auto make = [&](const char *name) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    make("STE.RAW");
    make("bil.raw");
    make("[x].SDT");
    make(".hidden.sdf");
    make("Both.sdt");
    make("BOTH.SDT");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Audio")));
    const auto in = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };

    // Brackets and question marks count as plain characters, and hidden files and folders are not
    // matched. Of two candidates BOTH.SDT wins, as capital O sorts before small o.
    const struct {
        const char *asked;
        const char *found; // in the folder, or the path asked itself
    } files[] = {
        {"bil.raw", "bil.raw"},         {"ste.raw", "STE.RAW"},
        {"[X].sdt", "[x].SDT"},         {"?.sdt", "?.sdt"},
        {".HIDDEN.sdf", ".HIDDEN.sdf"}, {"audio", "audio"},
        {"both.sdt", "BOTH.SDT"}, // the first by name of two
        {"missing.sdt", "missing.sdt"},
    };
    for (const auto &c : files)
        EXPECT_EQ(findFileAnyCase(in(c.asked)), in(c.found)) << c.asked;
    EXPECT_EQ(findFolderAnyCase(in("AUDIO")), in("Audio"));
    // A file is no answer to a folder lookup, so the path comes back as asked.
    EXPECT_EQ(findFolderAnyCase(in("ste.raw")), in("ste.raw"));
    EXPECT_EQ(findFileAnyCase(in("nowhere/bil.raw")), in("nowhere/bil.raw"));
}

} // namespace

} // namespace sondrel
