/*
 * Pins two path helpers: one cuts a path after its last separator, the other removes a plain file
 * and passes quietly over what it leaves alone.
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
    // Without a separator there is no folder part; the comparison holds for a null and an empty
    // string alike.
    EXPECT_EQ(FolderOf(QStringLiteral("bil.sdt")), QString());
    EXPECT_EQ(FolderOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(FolderOf(QStringLiteral("/games/audio/")), QStringLiteral("/games/audio/"));
}

TEST(DeleteIfExists, RemovesPlainFilesAndNeverFails) {
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.tmp"));
    const QString readOnly = dir.filePath(QStringLiteral("readonly.tmp"));
    for (const QString &path : {present, readOnly}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // On Unix, unlinking depends on the folder's permissions, not the file's, so the system call
    // alone would not keep this file.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);

    DeleteIfExists(present);
    DeleteIfExists(readOnly);
    DeleteIfExists(dir.filePath(QStringLiteral("missing.tmp")));
    // A folder and an empty path must be passed over too.
    DeleteIfExists(dir.path());
    DeleteIfExists(QString());

    EXPECT_FALSE(QFile::exists(present));
    EXPECT_TRUE(QFile::exists(readOnly));
    EXPECT_TRUE(QFile::exists(dir.path()));
}

} // namespace

} // namespace sondrel
