#include "platform/file_stamp.h"

#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace sondrel::platform {

namespace {

namespace fs = std::filesystem;

TEST(FileStamp, StaysWhileTheFileIsLeftAloneAndTellsEveryWayItChanges) {
    const ScratchFolder scratch;
    const fs::path path = scratch.path() / "GENRL";
    std::ofstream(path, std::ios::binary) << "0123456789";
    const FileStamp first = fileStamp(path);
    EXPECT_EQ(first.size, 10);
    EXPECT_EQ(fileStamp(path), first);

    // Written in place, its size kept: the time of the write tells, here set past any tick.
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << "abc";
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
    const FileStamp written = fileStamp(path);
    EXPECT_NE(written, first);
    EXPECT_EQ(written.size, 10);

    // Another file of the same size and time renamed over it: which file it is tells.
    const fs::path other = scratch.path() / "GENRL.new";
    std::ofstream(other, std::ios::binary) << "9876543210";
    fs::last_write_time(other, fs::last_write_time(path));
    fs::rename(other, path);
    EXPECT_NE(fileStamp(path), written);

    fs::resize_file(path, 4);
    EXPECT_EQ(fileStamp(path).size, 4);

    fs::remove(path);
    EXPECT_EQ(fileStamp(path), FileStamp());
}

} // namespace

} // namespace sondrel::platform
