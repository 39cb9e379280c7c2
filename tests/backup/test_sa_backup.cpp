/*
 * Copies an audio folder with backupSaFolder and judges the copy by reopening it with openSaFolder
 * and comparing its files with the source. The fixture writes and opens a source folder for each
 * test and names a destination that does not exist yet. One test follows an ordinary copy and what
 * happens when a backup is already there. The other counts the calls of the fault hook in a good
 * run, then makes the copy fail and die at each of those calls in turn.
 */
#include "backup/sa_backup.h"

#include "common/read_only.h"
#include "store/sa_open.h"
#include "support/bank_fixture.h"
#include "support/killed_run.h"
#include "support/sa_fixture.h"
#include "support/scripted_prompter.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class SaBackup : public testing::Test {
protected:
    void SetUp() override {
        // Bank 0 lies in pak 1 (GENRL) with one sound, bank 1 in pak 0 (FEET) with two, so both
        // paks hold samples to copy.
        audio = fixture.write({u"FEET"_s, u"GENRL"_s},
                              {{1, {{300, -1, 22050, 0}}}, {0, {{50}, {60}}}}, {1000});
        folder = openSaFolder(audio).value();
        destination = target.filePath(u"Backup"_s);
    }

    SaFolderFixture fixture;
    QString audio;
    SaFolder folder;
    QTemporaryDir target;
    QString destination;
};

TEST_F(SaBackup, CopiesThePaksAndTheThreeFilesLaidOutAsTheAudioFolderReadOnly) {
    RecordingPrompter prompter;
    FileOps ops;
    Notes notes;
    const auto copied = backupSaFolder(folder, destination, prompter, ops, notes);
    ASSERT_TRUE(copied.ok()) << copied.failure().message.toStdString();
    EXPECT_EQ(*copied, (QStringList{u"BankLkup.dat"_s, u"FEET"_s, u"GENRL"_s, u"PakFiles.dat"_s,
                                    u"BankSlot.dat"_s}));
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(filesBelow(destination), filesBelow(audio));
    EXPECT_TRUE(isReadOnly(destination + u"/SFX/GENRL"_s));
    EXPECT_TRUE(openSaFolder(destination).ok());

    // A backup there already is replaced only on Yes, and never while it is read-only.
    const auto asked = backupSaFolder(folder, destination, prompter, ops, notes);
    // No answer is queued in the prompter, so the single question it gets ends the copy as
    // Cancelled.
    ASSERT_FALSE(asked.ok());
    EXPECT_EQ(asked.failure().kind, FailureKind::Cancelled);
    ASSERT_EQ(prompter.questions.size(), 1u);
    // Yes gets past the question, and the copy is then refused because the first one left its
    // files read-only.
    prompter.answers = {Answer::Yes};
    const auto refused = backupSaFolder(folder, destination, prompter, ops, notes);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.failure().message.endsWith(u"is read-only."_s));
}

// The copy dies or fails at every file step: the backup is nothing or the whole folder.
TEST_F(SaBackup, AFailureOrAKillAtAnyStepLeavesNoBackupOrAWholeOne) {
    const auto backUp = [&](FileOps &ops) {
        RecordingPrompter prompter;
        prompter.answers = {Answer::Yes};
        Notes notes;
        return backupSaFolder(folder, destination, prompter, ops, notes).ok();
    };
    // What a copy that died leaves is nothing but staged files, which the next copy removes, or
    // the whole folder.
    const auto expectNothingOrWhole = [&] {
        // The lookup file stands for a finished backup: the test fails if it appears while another
        // file is still missing or different.
        if (QFileInfo::exists(destination + u"/CONFIG/BankLkup.dat"_s)) {
            const auto opened = openSaFolder(destination);
            ASSERT_TRUE(opened.ok()) << opened.failure().message.toStdString();
            EXPECT_EQ(filesBelow(destination), filesBelow(audio));
        } else {
            for (const auto &[name, bytes] : filesBelow(destination))
                EXPECT_TRUE(QFileInfo(name).fileName().startsWith(u'.')) << name.toStdString();
            FileOps plain;
            ASSERT_TRUE(backUp(plain));
            EXPECT_EQ(filesBelow(destination), filesBelow(audio));
        }
        // The next attempt must start without a backup, or it would be refused as read-only before
        // reaching the step under test.
        QDir(destination).removeRecursively();
    };
    int steps = 0;
    FileOps counting;
    // The comma expression counts the call and returns 0, which means no fault.
    counting.faultHook = [&] { return ++steps, 0; };
    ASSERT_TRUE(backUp(counting));
    QDir(destination).removeRecursively();
    // With a hook that is hardly called, the loop below would pass having tried almost nothing.
    ASSERT_GT(steps, 20);
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << " of " << steps);
        FileOps failing;
        int at = 0;
        // Only one call fails: for step 3 the hook returns 0, 0, EIO and then 0 again, so whatever
        // the copy does after the error can succeed.
        failing.faultHook = [&] { return ++at == step ? EIO : 0; };
        (void)backUp(failing);
        expectNothingOrWhole();
        // A copy that dies cannot tidy up after itself as one that gets an error can, so the same
        // step is tried both ways.
        runKilledAtStep(step, [&](FileOps &dying) { return backUp(dying); });
        expectNothingOrWhole();
    }
}

} // namespace

} // namespace sondrel
