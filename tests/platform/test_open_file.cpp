#include "platform/open_file.h"

#include "platform/support/file_contents.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace sondrel::platform {

namespace {

namespace fs = std::filesystem;

TEST(OpenFile, ReadsAndWritesAtPositions) {
    const ScratchFolder scratch;
    const auto path = scratch.path() / "bank.raw";
    std::ofstream(path, std::ios::binary) << "0123456789";
    OpenFile file;
    ASSERT_EQ(file.open(path, OpenFile::Access::ReadWrite), 0);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.writeAt(8, "ABCD", 4), 0);
    char bytes[4] = {};
    EXPECT_EQ(file.readAt(2, bytes, 3), 0);
    EXPECT_EQ(std::string(bytes, 3), "234");
    EXPECT_EQ(file.size(), 12);
    // A file that ends before the read does is a failure, not a short read.
    EXPECT_EQ(file.readAt(10, bytes, 4), EIO);
    EXPECT_EQ(file.truncate(5), 0);
    EXPECT_EQ(file.size(), 5);
    EXPECT_EQ(file.reserve(64), 0);
    EXPECT_EQ(file.size(), 64);
    EXPECT_EQ(file.sync(), 0);
    EXPECT_EQ(file.close(), 0);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(contents(path).substr(0, 5), "01234");
}

TEST(OpenFile, OpensOnlyWhatItIsAskedTo) {
    const ScratchFolder scratch;
    const auto path = scratch.path() / "bank.sdt";
    OpenFile file;
    EXPECT_EQ(file.open(path, OpenFile::Access::Read), ENOENT);
    ASSERT_EQ(file.open(path, OpenFile::Access::CreateNew), 0);
    EXPECT_EQ(file.writeAt(0, "records", 7), 0);
    file.close();
    // A new file must be new: one left by a crash is never written into.
    EXPECT_EQ(OpenFile().open(path, OpenFile::Access::CreateNew), EEXIST);
    OpenFile reader;
    ASSERT_EQ(reader.open(path, OpenFile::Access::Read), 0);
    EXPECT_NE(reader.writeAt(0, "x", 1), 0);
    EXPECT_EQ(contents(path), "records");
    // A folder is no plain file.
    EXPECT_EQ(OpenFile().open(scratch.path(), OpenFile::Access::Read), EINVAL);
}

TEST(OpenFile, CountsNamesAndRemovesThem) {
    const ScratchFolder scratch;
    const auto path = scratch.path() / "bank.raw";
    std::ofstream(path, std::ios::binary) << "old";
    OpenFile file;
    ASSERT_EQ(file.open(path, OpenFile::Access::Read), 0);
    EXPECT_EQ(file.links(), 1);
    fs::create_hard_link(path, scratch.path() / "second.raw");
    EXPECT_EQ(file.links(), 2);

    OpenFile moved(std::move(file));
    EXPECT_TRUE(moved.isOpen());
    // Windows keeps the name of a removed file until its last handle closes.
    moved.close();
    EXPECT_EQ(removeFile(scratch.path() / "second.raw"), 0);
    EXPECT_EQ(removeFile(scratch.path() / "second.raw"), 0);
    EXPECT_FALSE(fs::exists(scratch.path() / "second.raw"));
}

} // namespace

} // namespace sondrel::platform
