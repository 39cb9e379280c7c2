/*
 * Checks how pairs of .sdt and .raw files are found, made read-only and copied to a backup folder.
 * Source files hold their own names as content, so a copy can be told from an earlier file holding
 * "old". The copy tests hand a RecordingPrompter its answers beforehand and afterwards read back
 * the questions and the notes shown through it. The last one uses the fault hook of FileOps to
 * fail one step after another and looks at the folder after each run.
 */
#include "backup/bank_pairs.h"

#include "common/read_only.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
namespace sondrel {
namespace {

TEST(ScanBankPairs, FindsOnlyWholePairsInAnyCaseAndNoHiddenFilesOrFolders) {
    const BankFolder dir;
    // Only a and BIL are whole: b and c lack a partner, the .raw for d is hidden under another
    // name, and e below is a pair of folders.
    writeFilesHoldingTheirNames(dir.folder(), {u"a.sdt"_s, u"a.raw"_s, u"b.sdt"_s, u"c.raw"_s,
                                               u"BIL.SDT"_s, u"bil.raw"_s, u".hidden.sdt"_s,
                                               u".hidden.raw"_s, u"d.sdt"_s, u".d.raw"_s});
    QDir(dir.folder()).mkdir(u"e.sdt"_s);
    QDir(dir.folder()).mkdir(u"e.raw"_s);
    QStringList found = ScanBankPairs(dir.folder());
    // The scan's order is not part of the check; sorting by character code puts BIL before a.
    found.sort();
    EXPECT_EQ(found, (QStringList{u"BIL"_s, u"a"_s}));
    EXPECT_TRUE(ScanBankPairs(dir.path(u"missing"_s)).isEmpty());
}

TEST(MakeBackupsReadOnly, MakesBothFilesOfEachPairReadOnly) {
    const BankFolder dir;
    // The pair name "a" has to reach A.RAW as well.
    writeFilesHoldingTheirNames(dir.folder(), {u"a.sdt"_s, u"A.RAW"_s});
    const PairsDone done = MakeBackupsReadOnly(dir.folder(), {u"a"_s});
    EXPECT_TRUE(done.notes.empty());
    EXPECT_EQ(done.names, QStringList{u"a"_s});
    EXPECT_TRUE(isReadOnly(dir.path(u"a.sdt"_s)));
    EXPECT_TRUE(isReadOnly(dir.path(u"A.RAW"_s)));

    // A pair that is not there gives one note for each of its two files and is left out of names.
    const PairsDone gone = MakeBackupsReadOnly(dir.folder(), {u"gone"_s});
    EXPECT_TRUE(gone.names.isEmpty());
    const Notes &notes = gone.notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(notes[0].text, u"Cannot make '"_s +
                                 QDir::toNativeSeparators(dir.path(u"gone.sdt"_s)) +
                                 u"' read-only."_s);
}

class CopyBankPairsTest : public testing::Test {
protected:
    void SetUp() override {
        writeFilesHoldingTheirNames(source(),
                                    {u"bil.sdt"_s, u"bil.raw"_s, u"ste.sdt"_s, u"STE.RAW"_s});
        QDir().mkpath(destination());
    }
    QString source() const { return dir.path(u"audio"_s); }
    QString destination() const { return dir.path(u"backup"_s); }
    QString target(const QString &name) const { return QDir(destination()).filePath(name); }

    BankFolder dir;
    RecordingPrompter prompter;
    FileOps ops;
};

TEST_F(CopyBankPairsTest, CopiesEveryPairAndMakesTheCopiesReadOnly) {
    QStringList progressFiles;
    // done equals total when a file is finished, so the list shows the order of the copies, and
    // that each finished once.
    const PairsDone copies = CopyBankPairs(source(), destination(), {u"bil"_s, u"ste"_s}, prompter,
                                           ops, [&](const QString &to, qint64 done, qint64 total) {
                                               if (done == total)
                                                   progressFiles.append(QDir(to).dirName());
                                           });
    prompter.showNotes(copies.notes);
    EXPECT_EQ(copies.names, (QStringList{u"bil"_s, u"ste"_s}));
    for (const QString &name : {u"bil.sdt"_s, u"bil.raw"_s, u"ste.sdt"_s, u"STE.RAW"_s}) {
        EXPECT_EQ(readFileBytes(target(name)), name.toUtf8()) << name.toStdString();
        EXPECT_TRUE(isReadOnly(target(name))) << name.toStdString();
    }
    EXPECT_EQ(progressFiles, (QStringList{u"bil.sdt"_s, u"bil.raw"_s, u"ste.sdt"_s, u"STE.RAW"_s}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(prompter.busyDepth, 0);
    // Nothing is left beside the copies.
    EXPECT_EQ(QDir(destination()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(CopyBankPairsTest, ExistingReadOnlyCopiesAskAndAreNeverWritten) {
    // BIL.RAW differs in case from the source's bil.raw on purpose, so the copy has to recognise
    // it as the same target.
    writeFilesHoldingTheirNames(destination(), {u"bil.sdt"_s, u"BIL.RAW"_s});
    for (const QString &name : {u"bil.sdt"_s, u"BIL.RAW"_s}) {
        QFile file(target(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        ASSERT_TRUE(QFile::setPermissions(target(name), QFileDevice::ReadOwner));
    }
    // Yes to the first question still runs into the read-only file; No to the second ends without
    // a message, which leaves the one message below.
    prompter.answers = {Answer::Yes, Answer::No};
    const PairsDone done = CopyBankPairs(source(), destination(), {u"bil"_s}, prompter, ops);
    prompter.showNotes(done.notes);
    EXPECT_TRUE(done.names.isEmpty());

    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0].text, u"The file '"_s +
                                              QDir::toNativeSeparators(target(u"bil.sdt"_s)) +
                                              u"' already exists. Do you want to replace it?"_s);
    EXPECT_EQ(prompter.questions[0].defaultAnswer, Answer::No);
    // The other letter case of the earlier copy is the one asked about.
    EXPECT_TRUE(prompter.questions[1].text.contains(u"BIL.RAW"_s));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0],
              std::pair(MessageIcon::Exclamation,
                        u"The file '"_s + QDir::toNativeSeparators(target(u"bil.sdt"_s)) +
                            u"' is read-only."_s));
    EXPECT_EQ(readFileBytes(target(u"bil.sdt"_s)), "old");
    EXPECT_EQ(readFileBytes(target(u"BIL.RAW"_s)), "old");
    // Where letter case counts, a copy under the source's own name would show up here beside
    // BIL.RAW.
    EXPECT_FALSE(QFileInfo::exists(target(u"bil.raw"_s)));
}

TEST_F(CopyBankPairsTest, AFailedCopyCostsItsWholePairAndTheRestGoOn) {
    // bil.sdt is still there and could be copied, but without its partner it must not reach the
    // backup either.
    ASSERT_TRUE(QFile::remove(QDir(source()).filePath(u"bil.raw"_s)));
    const PairsDone done =
        CopyBankPairs(source(), destination(), {u"bil"_s, u"ste"_s}, prompter, ops);
    prompter.showNotes(done.notes);
    EXPECT_EQ(done.names, QStringList{u"ste"_s});
    ASSERT_EQ(prompter.messages.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const QString file = i == 0 ? u"bil.sdt"_s : u"bil.raw"_s;
        EXPECT_EQ(prompter.messages[i].second,
                  u"Cannot create the file '"_s + QDir::toNativeSeparators(target(file)) + u"'."_s);
        EXPECT_FALSE(QFileInfo::exists(target(file)));
    }
    EXPECT_EQ(readFileBytes(target(u"STE.RAW"_s)), "STE.RAW");
}

TEST_F(CopyBankPairsTest, ADestinationThatRefusesFilesGivesTheReadOnlyMessage) {
    prompter.showNotes(
        CopyBankPairs(source(), dir.path(u"no/such/folder"_s), {u"bil"_s}, prompter, ops).notes);
    // One message for each file of the pair, though it is the folder that is missing.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(u"The file '"_s));
    EXPECT_TRUE(prompter.messages[0].second.endsWith(u"' is read-only."_s));
}

TEST_F(CopyBankPairsTest, AFullDiskAtAnyStepLeavesEachTargetAsItWasAndGoesOn) {
    int sweptSteps = 0;
    // Each round fails one step later than the last. The loop has no end condition of its own: it
    // breaks in the round where fewer than failAt steps ran, so that nothing failed.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        for (const QString &name : {u"bil.sdt"_s, u"bil.raw"_s, u"ste.sdt"_s, u"STE.RAW"_s}) {
            // A finished copy from the round before is read-only and could not be written over
            // with "old".
            QFile::remove(target(name));
            dir.write(u"backup/"_s + name, "old");
        }
        RecordingPrompter quiet;
        quiet.answers = {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes};
        int step = 0;
        // The hook counts steps and gives ENOSPC at the failAt-th alone; 0 lets a step go ahead.
        ops.faultHook = [&] { return ++step == failAt ? ENOSPC : 0; };
        quiet.showNotes(
            CopyBankPairs(source(), destination(), {u"bil"_s, u"ste"_s}, quiet, ops).notes);
        // A journal whose removal failed is finished again by whoever reads the pair next.
        ASSERT_TRUE(finishUnfinishedChange(target(u"bil.sdt"_s), target(u"bil.raw"_s)).ok());
        ASSERT_TRUE(finishUnfinishedChange(target(u"ste.sdt"_s), target(u"STE.RAW"_s)).ok());
        int copied = 0;
        for (const QString &name : {u"bil.sdt"_s, u"bil.raw"_s, u"ste.sdt"_s, u"STE.RAW"_s}) {
            const QByteArray now = readFileBytes(target(name));
            EXPECT_TRUE(now == "old" || now == name.toUtf8()) << qPrintable(name);
            copied += now == name.toUtf8();
        }
        EXPECT_EQ(QDir(destination()).entryList(QDir::Files | QDir::Hidden).size(), 4);
        if (step < failAt) { // every step ran
            EXPECT_TRUE(quiet.messages.empty());
            EXPECT_EQ(copied, 4);
            break;
        }
        // A failed step costs its pair, with a message for each file; a failed clean-up costs
        // nothing. The other pair is copied all the same.
        ASSERT_TRUE(quiet.messages.empty() || quiet.messages.size() == 2u);
        // Two messages mean one lost pair, so 4 - 2 = 2 copies; with none, all 4 are there.
        EXPECT_EQ(copied, 4 - int(quiet.messages.size()));
        if (!quiet.messages.empty()) {
            EXPECT_TRUE(quiet.messages[0].second.startsWith(u"Cannot create the file '"_s));
        }
        // Stops the sweep should the steps never run out.
        ASSERT_LT(failAt, 200);
        sweptSteps = failAt;
    }
    // If the hook were never called, step would stay 0 and the first round would end the loop with
    // nothing tested; this count rules that out.
    EXPECT_GT(sweptSteps, 20); // every step of all four copies
}

} // namespace
} // namespace sondrel
