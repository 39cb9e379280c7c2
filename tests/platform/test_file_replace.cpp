/*
 * Checks, on real files in a scratch folder per test, the file operations that replacing a bank's
 * files rests on. A staged file must take the target's place whole, or leave the target as it was.
 * A file's identity must follow the file and not its path or contents. On Linux, the permissions
 * of a bank's files must also tell which other users could have written them.
 */
#include "platform/file_identity.h"
#include "platform/file_replace.h"

#include "platform/support/file_contents.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#ifdef __linux__
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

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
    // Same contents as the first file, so an identity drawn from the contents would fail here.
    std::ofstream(scratch.path() / "other.sdt", std::ios::binary) << "records";
    const std::string identity = fileIdentity(file);
    // Checked first, because a missing file gives an empty identity and two empty ones would
    // compare equal below.
    ASSERT_FALSE(identity.empty());
    EXPECT_NE(fileIdentity(scratch.path() / "other.sdt"), identity);
    fs::create_hard_link(file, scratch.path() / "second-name.sdt");
    EXPECT_EQ(fileIdentity(scratch.path() / "second-name.sdt"), identity);
    // The folder renamed after a crash still leads to the same file.
    fs::rename(scratch.path() / "game", scratch.path() / "moved");
    EXPECT_EQ(fileIdentity(scratch.path() / "moved" / "bank.sdt"), identity);
    EXPECT_TRUE(fileIdentity(scratch.path() / "missing.sdt").empty());
}

#ifdef __linux__
// Who else may have changed a bank in place, told from its files' permissions: the owner (this
// user) and the administrator of files only their owner may write, anyone of any other.
TEST(OtherWriters, AreTheOwnerAndTheAdministratorOfFilesNobodyElseMayWrite) {
    const ScratchFolder scratch;
    const auto sdt = scratch.path() / "bank.sdt";
    const auto raw = scratch.path() / "bank.raw";
    std::ofstream(sdt, std::ios::binary) << "records";
    std::ofstream(raw, std::ios::binary) << "sounds";
    // Mode 0644, set outright because the umask decides what a new file gets and may leave the
    // group able to write.
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read;
    fs::permissions(sdt, ownerOnly);
    fs::permissions(raw, ownerOnly);
    const auto writers = otherWritersDataFolders({sdt, raw});
    ASSERT_TRUE(writers);
    // The user running the test is not counted: run as root nobody else is left, otherwise only
    // the administrator is.
    EXPECT_EQ(writers->size(), getuid() == 0 ? 0U : 1U);

    // Only the sample file is opened up; one such file is enough for the writers to be unknown.
    for (const fs::perms more : {fs::perms::group_write, fs::perms::others_write}) {
        fs::permissions(raw, ownerOnly | more);
        EXPECT_FALSE(otherWritersDataFolders({sdt, raw})) << int(more);
    }
    fs::permissions(raw, ownerOnly);
    EXPECT_FALSE(otherWritersDataFolders({sdt, scratch.path() / "missing.raw"}));

    // An access list letting user 4321 write the index file, which shows in its group's permission.
    const auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
        std::string bytes(8, '\0');
        for (int i = 0; i < 2; ++i) {
            bytes[i] = char(tag >> (8 * i));
            bytes[2 + i] = char(perm >> (8 * i));
        }
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = char(id >> (8 * i));
        return bytes;
    };
    // The id of entries that name no particular user.
    const uint32_t none = 0xFFFFFFFF;
    // The length 4 keeps the header's zero bytes, at which a plain C string would end. The entries
    // are owner, user 4321, group, mask and others. The group itself may only read, but the mask's
    // 6 is what the file's mode shows as group permission.
    const std::string list = std::string("\x02\0\0\0", 4) + entry(0x01, 6, none) +
                             entry(0x02, 6, 4321) + entry(0x04, 4, none) + entry(0x10, 6, none) +
                             entry(0x20, 4, none);
    // Not every file system takes access lists; the checks above have already run by then.
    if (setxattr(sdt.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "no access lists here: errno " << errno;
    EXPECT_FALSE(otherWritersDataFolders({sdt, raw}));
}
#endif

} // namespace

} // namespace sondrel::platform
