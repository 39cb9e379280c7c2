#include "platform/file_identity.h"
#include "platform/file_replace.h"

#include "platform/support/file_contents.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace sondrel::platform {

namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, PutsTheNewFileInTheOldOnesPlace) {
    const ScratchFolder scratch;
    const auto target = scratch.path() / "bank.raw";
    const auto staged = scratch.path() / ".bank.raw.new";
    std::ofstream(target, std::ios::binary) << "old";
    std::ofstream(staged, std::ios::binary) << "new sounds";
    ASSERT_EQ(replaceFile(staged, target), 0);
    EXPECT_EQ(contents(target), "new sounds");
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_EQ(flushFolder(scratch.path()), 0);

    // A staged file that is gone fails and leaves the target alone.
    EXPECT_NE(replaceFile(staged, target), 0);
    EXPECT_EQ(contents(target), "new sounds");
}

TEST(FileIdentity, NamesTheFileWhateverItsPath) {
    const ScratchFolder scratch;
    fs::create_directories(scratch.path() / "game");
    const auto file = scratch.path() / "game" / "bank.sdt";
    std::ofstream(file, std::ios::binary) << "records";
    std::ofstream(scratch.path() / "other.sdt", std::ios::binary) << "records";
    const std::string identity = fileIdentity(file);
    ASSERT_FALSE(identity.empty());
    EXPECT_NE(fileIdentity(scratch.path() / "other.sdt"), identity);
    fs::create_hard_link(file, scratch.path() / "second-name.sdt");
    EXPECT_EQ(fileIdentity(scratch.path() / "second-name.sdt"), identity);
    // The folder renamed after a crash still leads to the same file.
    fs::rename(scratch.path() / "game", scratch.path() / "moved");
    EXPECT_EQ(fileIdentity(scratch.path() / "moved" / "bank.sdt"), identity);
    EXPECT_TRUE(fileIdentity(scratch.path() / "missing.sdt").empty());
}

} // namespace

} // namespace sondrel::platform
