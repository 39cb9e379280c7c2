/*
 * Checks where the private temporary folder is made, when it is refused and that a refusal leaves
 * nothing behind. Each test passes a scratch folder, or a path below it, as the base, so the
 * user's real temporary folder is used only to hold the scratch folders. The result carries both a
 * folder and a refusal, and the tests read the two together.
 */
#include "platform/temp_folder.h"

#include "platform/support/scoped_variable.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sondrel::platform {

namespace {

namespace fs = std::filesystem;

bool isEmptyFolder(const fs::path &folder) {
    // The is_directory test must come first, since opening an iterator on something else throws. A
    // default-made iterator is the end, so equality means there are no entries.
    return fs::is_directory(folder) && fs::directory_iterator(folder) == fs::directory_iterator();
}

TEST(PrivateTempFolder, IsMadeInTheBaseOnceAndTakesFiles) {
    const ScratchFolder scratch;
    const TempFolder first = privateTempFolderIn(scratch.path());
    ASSERT_EQ(first.refusal, TempFolderRefusal::None);
    EXPECT_TRUE(fs::is_directory(first.folder));
    // Either the base itself or a folder directly inside it will do; nothing deeper is accepted.
    EXPECT_TRUE(first.folder == scratch.path() || first.folder.parent_path() == scratch.path());
    EXPECT_EQ(privateTempFolderIn(scratch.path()).folder, first.folder);
    std::ofstream(first.folder / "play.wav") << "RIFF";
    EXPECT_TRUE(fs::is_regular_file(first.folder / "play.wav"));
#ifndef _WIN32
    // Masks out the owner's bits: 0700 leaves 0, while 0755 would leave 0055 and fail.
    EXPECT_EQ(fs::status(first.folder).permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
#endif
}

// A base that is not a folder is refused by its own name, and nothing is made anywhere: a
// missing TMPDIR once put the folder at the root of the file system.
TEST(PrivateTempFolder, ABaseThatIsNoFolderIsRefusedAndNothingIsMade) {
    const ScratchFolder scratch;
    std::ofstream(scratch.path() / "file") << "x";
    // "missing/deeper" shows that parents are not created on the way either.
    for (const fs::path &base : {scratch.path() / "missing", scratch.path() / "missing" / "deeper",
                                 scratch.path() / "file"}) {
        SCOPED_TRACE(base.string());
        const TempFolder refused = privateTempFolderIn(base);
        EXPECT_EQ(refused.refusal, TempFolderRefusal::BaseMissing);
        EXPECT_EQ(refused.folder, base);
    }
    EXPECT_FALSE(fs::exists(scratch.path() / "missing"));
    EXPECT_TRUE(fs::is_regular_file(scratch.path() / "file"));
}

TEST(PrivateTempFolder, TheEnvironmentNamesTheBaseAsGiven) {
    const ScratchFolder scratch;
    const fs::path missing = scratch.path() / "gone";
    // Set after the scratch folder is made, because that one is itself placed by the system's
    // temporary path. Going out of scope in reverse order, the variable is put back before the
    // folder is removed.
    const ScopedVariable variable(tempVariable, missing.string());
    EXPECT_EQ(userTempBase(), missing);
    EXPECT_EQ(privateTempFolderIn(userTempBase()).refusal, TempFolderRefusal::BaseMissing);
    EXPECT_TRUE(isEmptyFolder(scratch.path()));
}

#ifndef _WIN32
// Another user's folder, or one others can enter, under our name is never used.
TEST(PrivateTempFolder, AFolderOthersCanEnterIsNotOurs) {
    const ScratchFolder scratch;
    // The first call is used to learn the name, which the test then spoils in two ways.
    const fs::path planted = privateTempFolderIn(scratch.path()).folder;
    // Adds read and enter for others, so 0700 becomes 0705.
    fs::permissions(planted, fs::perms::others_exec | fs::perms::others_read,
                    fs::perm_options::add);
    EXPECT_EQ(privateTempFolderIn(scratch.path()).refusal, TempFolderRefusal::NotPrivate);
    fs::remove(planted);
    // A link under the expected name is refused as well, though it leads to a folder this same
    // user made.
    fs::create_directory_symlink(scratch.path(), planted);
    EXPECT_EQ(privateTempFolderIn(scratch.path()).refusal, TempFolderRefusal::NotPrivate);
}
#endif

} // namespace

} // namespace sondrel::platform
