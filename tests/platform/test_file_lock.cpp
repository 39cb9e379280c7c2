#include "platform/file_lock.h"

#include "platform/support/file_contents.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace sondrel::platform {

namespace {

TEST(FileLock, IsExclusiveUntilReleasedAndLeavesTheFileReadable) {
    const ScratchFolder scratch;
    const auto file = scratch.path() / "bank.sdt";
    std::ofstream(file, std::ios::binary) << "records";

    FileLock first;
    ASSERT_EQ(first.tryLock(file), FileLock::Status::Locked);
    EXPECT_TRUE(first.locked());
    // Another holder, as another program would be, is told the file is busy.
    FileLock second;
    EXPECT_EQ(second.tryLock(file), FileLock::Status::Busy);
    EXPECT_FALSE(second.locked());
    // Locks are mandatory on Windows: the held lock must not keep readers from the contents.
    EXPECT_EQ(contents(file), "records");

    first.unlock();
    EXPECT_EQ(second.tryLock(file), FileLock::Status::Locked);
    // Moved, the lock goes along and the old holder holds nothing.
    FileLock moved = std::move(second);
    EXPECT_TRUE(moved.locked());
    EXPECT_FALSE(second.locked());
    EXPECT_EQ(first.tryLock(file), FileLock::Status::Busy);
}

TEST(FileLock, AFileThatIsNotThereFailsWithItsError) {
    const ScratchFolder scratch;
    FileLock lock;
    EXPECT_EQ(lock.tryLock(scratch.path() / "missing.sdt"), FileLock::Status::Failed);
    EXPECT_EQ(lock.error(), ENOENT);
    // Taking a lock writes nothing: no file appears.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "missing.sdt"));
}

} // namespace

} // namespace sondrel::platform
