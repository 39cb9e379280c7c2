/*
 * Exercises restoring single sounds and whole banks from a backup, using real files in two
 * folders. Each test first calls make(), which writes a bank and a backup that differs from it and
 * then opens the bank; the restore calls act on that open bank. Results are checked against the
 * records in memory, the records read again from disk and the raw sample bytes. Questions and
 * messages go to a recording prompter, so a test scripts its answers beforehand and inspects what
 * was recorded afterwards.
 */
#include "edit/restore_sounds.h"

#include "bank/record_fields.h"
#include "common/read_only.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
namespace sondrel {
namespace {

// Byte i is seed + 3 * i cut to a char, so 'B' gives 66, 69, 72 and so on. The values repeat only
// after 256 bytes, more than any backup here holds, so a slice taken from the wrong offset does
// not compare equal.
QByteArray pattern(qint64 size, char seed) {
    QByteArray bytes(size, 0);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 3);
    return bytes;
}

class RestoreTest : public testing::Test {
protected:
    // A bank whose sound 2 was changed, and its backup with distinct data.
    void make(const QString &name, GameKind kind, const std::vector<TestRecord> &backupRecords,
              const std::vector<TestRecord> &bankRecords) {
        // Odd loop points of 16-bit sounds are these tests' fixtures.
        prompter.acceptsLimitQuestions = true;
        sdtPath = games.writeBank(name, bankRecords);
        // The kind shapes only the backup's records. The bank is written from its name and records
        // alone, so the caller has to pass the kind that belongs to that name.
        backups.write(name, encodeRecords(kind, backupRecords));
        // The raw backup stops exactly where its furthest sound stops: records at 0, 10 and 30
        // with lengths 10, 20 and 30 give 60 bytes. The sum is taken in 64 bits so that it cannot
        // overflow.
        qint64 end = 0;
        for (const TestRecord &r : backupRecords)
            end = std::max<qint64>(end, qint64(r.offset) + r.length);
        backupRaw = pattern(end, 'B');
        backups.write(withoutExtension(name) + u".raw"_s, backupRaw);
        bank = openBankOrFail(sdtPath, games.folder());
        // The base carries no extension; adding .sdt or .raw to it gives the two backup files.
        backupBase = backups.path(withoutExtension(name));
    }
    // Reads the open bank in memory, where reread() goes to the files. A test that needs both to
    // agree has to check both.
    int32_t field(int index, RecordField f) const {
        return readField(bank.records[index], bank.kind, f);
    }
    // restoreSounds() finds the backup through the session rather than an argument, so the base is
    // set before each call. The indexes count from 0 and keep the order given.
    ResultOf<ChangeOutcome> restore(const std::vector<int> &indexes) {
        session.BankBackupBase = backupBase;
        return prompter.shown(restoreSounds(bank, session, prompter, indexes));
    }
    // The records as the index file holds them now.
    SoundBank reread() const { return openBankOrFail(sdtPath, games.folder()); }

    BankFolder games;
    BankFolder backups;
    QString sdtPath;
    QString backupBase;
    QByteArray backupRaw;
    SoundBank bank;
    ChangeSession session;
    RecordingPrompter prompter;
};

// Sound 2 grows from 5 bytes to the backup's 20, so sound 3 has to move from offset 15 to 15 + 15
// = 30 while its other data stays the bank's own.
TEST_F(RestoreTest, Gta2SoundGetsBackItsDataRateVariationAndLoopAndLaterSoundsMove) {
    make(u"ste.sdt"_s, GameKind::Gta2,
         {{0, 10, 22050, 0, 0, -1}, {10, 20, 22050, 500, 2, 15}, {30, 30, 11025, 0, 0, -1}},
         {{0, 10, 22050, 0, 0, -1}, {10, 5, 8000, 0, 1, 3}, {15, 30, 11025, 0, 0, -1}});
    const QByteArray before = readFileBytes(bank.rawPath);
    const auto outcome = restore({1});
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->changed, std::vector<int>{1});
    // The same checks run on the bank in memory and on a fresh reading, so a change that reached
    // only one of them fails.
    for (const SoundBank &b : {bank, reread()}) {
        EXPECT_EQ(readField(b.records[1], b.kind, RecordField::Length), 20);
        EXPECT_EQ(readField(b.records[1], b.kind, RecordField::SampleRate), 22050);
        EXPECT_EQ(readField(b.records[1], b.kind, RecordField::VariationRange), 500);
        EXPECT_EQ(readField(b.records[1], b.kind, RecordField::LoopStart), 2);
        EXPECT_EQ(readField(b.records[1], b.kind, RecordField::LoopEnd), 15);
        EXPECT_EQ(readField(b.records[2], b.kind, RecordField::Offset), 30);
    }
    const QByteArray after = readFileBytes(bank.rawPath);
    // 10 untouched bytes, 20 restored ones and 30 moved ones.
    ASSERT_EQ(after.size(), 60);
    EXPECT_EQ(after.mid(0, 10), before.mid(0, 10));
    EXPECT_EQ(after.mid(10, 20), backupRaw.mid(10, 20));
    // The moved sound must still hold the bank's old bytes, taken from their former offset 15, and
    // not those of the backup.
    EXPECT_EQ(after.mid(30, 30), before.mid(15, 30));
    EXPECT_TRUE(prompter.messages.empty());
}

// Two sounds that grow around one that stays: the first goes from 2 to 8 bytes and the third from
// 4 to 12. The middle one keeps its 8 bytes but moves from offset 2 to 8, which puts the third at
// 16.
TEST_F(RestoreTest, Gta3SoundsComeBackInOneChangeInListOrder) {
    make(u"sfx.sdt"_s, GameKind::Gta3,
         {{0, 8, 32000, 0, 4, 7}, {8, 8, 32000, 0, 0, -1}, {16, 12, 44100, 0, 3, 9}},
         {{0, 2, 8000, 0, 0, -1}, {2, 8, 32000, 0, 0, -1}, {10, 4, 8000, 0, 1, 2}});
    const QByteArray before = readFileBytes(bank.rawPath);
    // The later sound is named first, so restoring it must not spoil the offsets used for the
    // earlier one.
    const auto outcome = restore({2, 0});
    ASSERT_TRUE(outcome.ok());
    const SoundBank b = reread();
    EXPECT_EQ(readField(b.records[0], b.kind, RecordField::LoopStart), 4);
    EXPECT_EQ(readField(b.records[0], b.kind, RecordField::LoopEnd), 7);
    EXPECT_EQ(readField(b.records[2], b.kind, RecordField::SampleRate), 44100);
    EXPECT_EQ(readField(b.records[2], b.kind, RecordField::LoopEnd), 9);
    EXPECT_EQ(readField(b.records[1], b.kind, RecordField::Offset), 8);
    EXPECT_EQ(readField(b.records[2], b.kind, RecordField::Offset), 16);
    EXPECT_EQ(readFileBytes(bank.rawPath),
              backupRaw.left(8) + before.mid(2, 8) + backupRaw.mid(16, 12));
}

// The backup holds two sounds and the bank three, so index 2 has no counterpart to restore from.
TEST_F(RestoreTest, ASoundBeyondAShorterBackupEndsTheListWithAFileError) {
    make(u"ste.sdt"_s, GameKind::Gta2, {{0, 10, 22050, 0, 0, -1}, {10, 10, 22050, 0, 0, -1}},
         {{0, 4, 8000, 0, 0, -1}, {4, 4, 8000, 0, 0, -1}, {8, 4, 8000, 0, 0, -1}});
    // Index 0 is restored, index 2 stops the list, and index 1 is never reached although the
    // backup has it. The outcome still counts as a success because one sound changed, and the
    // error arrives as a message beside it.
    const auto outcome = restore({0, 2, 1});
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->changed, std::vector<int>{0});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], std::pair(MessageIcon::Critical, u"File error"_s));
    const SoundBank b = reread();
    EXPECT_EQ(readField(b.records[0], b.kind, RecordField::Length), 10);
    // Still the bank's own 4 bytes, not the backup's 10.
    EXPECT_EQ(readField(b.records[1], b.kind, RecordField::Length), 4);

    // Nothing to restore at all: the error alone.
    prompter.messages.clear();
    EXPECT_FALSE(restore({2}).ok());
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(RestoreTest, ARefusedChangeLeavesTheSoundsOwnFieldsInMemoryAndOnDisk) {
    make(u"ste.sdt"_s, GameKind::Gta2, {{0, 10, 22050, 700, 2, 9}}, {{0, 10, 22050, 100, 1, 3}});
    // Both bank files become read-only, so the change needs a permission that no answer has been
    // scripted for.
    for (const QString &file : {bank.sdtPath, bank.rawPath})
        QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_FALSE(restore({0}).ok()); // the read-only question answered No
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(prompter.questions[0].text.contains(u"are read-only"_s));
    // Memory is checked as well as disk: the backup's variation of 700 and loop end of 9 must not
    // linger in the open bank after the refusal.
    EXPECT_EQ(field(0, RecordField::VariationRange), 100);
    EXPECT_EQ(field(0, RecordField::LoopEnd), 3);
    EXPECT_EQ(readField(reread().records[0], GameKind::Gta2, RecordField::VariationRange), 100);
}

TEST_F(RestoreTest, QuestionsAndTheMissingBackup) {
    make(u"ste.sdt"_s, GameKind::Gta2, {{0, 10}}, {{0, 10}, {10, 10}});
    // Answers are used up in the order the questions come: No for the single sound, Yes for the
    // pair, Yes for the whole bank.
    prompter.answers = {Answer::No, Answer::Yes, Answer::Yes};
    EXPECT_FALSE(prompter.shown(confirmRestore(bank, backupBase, {1}, prompter)));
    EXPECT_TRUE(prompter.shown(confirmRestore(bank, backupBase, {0, 1}, prompter)));
    EXPECT_TRUE(prompter.shown(confirmRestoreAll(backupBase, prompter)));
    ASSERT_EQ(prompter.questions.size(), 3u);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure want to restore 'Sound 2'?"_s);
    EXPECT_EQ(prompter.questions[1].text, u"Are you sure want to restore these 2 sounds?"_s);
    EXPECT_EQ(prompter.questions[2].text, u"Are you sure want to restore all the sounds?"_s);

    // An empty base stands for a missing backup. It ends in an error message before any question
    // is put, so the question count stays at 3 below.
    EXPECT_FALSE(prompter.shown(confirmRestore(bank, {}, {0}, prompter)));
    EXPECT_FALSE(prompter.shown(confirmRestoreAll({}, prompter)));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0],
              std::pair(MessageIcon::Critical,
                        u"The backups for this file could not be found. Please run the "
                        "appropriate Backup Wizard from the File menu."_s));
    EXPECT_EQ(prompter.questions.size(), 3u);
}

TEST_F(RestoreTest, RestoreAllReplacesReadOnlyBankFilesAfterTheQuestion) {
    make(u"ste.sdt"_s, GameKind::Gta2, {{0, 10}, {10, 6}}, {{0, 3}});
    // The backup files are made read-only too, to show that the restored copies do not inherit the
    // flag and that the backup keeps it.
    for (const QString &file :
         {bank.sdtPath, bank.rawPath, backupBase + u".sdt"_s, backupBase + u".raw"_s})
        QFile::setPermissions(file, QFileDevice::ReadOwner);
    const QByteArray oldSdt = readFileBytes(bank.sdtPath);
    FileOps ops;
    // With no answer scripted the read-only question counts as refused, and the bank file must be
    // unchanged.
    EXPECT_FALSE(prompter.shown(restoreAll(bank, backupBase, prompter, ops)).ok());
    EXPECT_EQ(readFileBytes(bank.sdtPath), oldSdt);

    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(prompter.shown(restoreAll(bank, backupBase, prompter, ops)).ok());
    EXPECT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(readFileBytes(bank.sdtPath), readFileBytes(backupBase + u".sdt"_s));
    EXPECT_EQ(readFileBytes(bank.rawPath), backupRaw);
    EXPECT_FALSE(isReadOnly(bank.sdtPath) || isReadOnly(bank.rawPath));
    EXPECT_TRUE(isReadOnly(backupBase + u".sdt"_s) && isReadOnly(backupBase + u".raw"_s));
    // The bank had one sound and the backup two, so the count shows that the index file was
    // replaced as a whole.
    EXPECT_EQ(reread().count(), 2);
}

TEST_F(RestoreTest, RestoreAllThatFailsAtAnyStepLeavesBothFilesAsTheyWere) {
    make(u"ste.sdt"_s, GameKind::Gta2, {{0, 10}, {10, 6}}, {{0, 3}});
    const QByteArray oldSdt = readFileBytes(bank.sdtPath);
    const QByteArray oldRaw = readFileBytes(bank.rawPath);
    // Each round lets one more file step succeed before the failure: round 1 fails the first step,
    // round 2 the second. When failAt exceeds the number of steps the hook never fires, the
    // restore succeeds and the loop ends. A failed round must leave both files intact, so the next
    // one starts from the same state.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        FileOps ops;
        int step = 0;
        // A non-zero return is the error number the step fails with; 0 lets it go ahead.
        ops.faultHook = [&] { return ++step == failAt ? EIO : 0; };
        // A new prompter for each round keeps the message count at one per failure.
        RecordingPrompter quiet;
        if (quiet.shown(restoreAll(bank, backupBase, quiet, ops)).ok())
            break;
        EXPECT_EQ(quiet.messages.size(), 1u);
        EXPECT_EQ(readFileBytes(bank.sdtPath), oldSdt);
        EXPECT_EQ(readFileBytes(bank.rawPath), oldRaw);
        // Without this bound a restore that never succeeds would loop forever.
        ASSERT_LT(failAt, 100);
    }
    EXPECT_EQ(readFileBytes(bank.rawPath), backupRaw);
}

TEST_F(RestoreTest, RestoreRefusesABackupOfAnotherLayout) {
    make(u"ste.sdt"_s, GameKind::Gta2, {{0, 10}}, {{0, 3}});
    // Only the index file is swapped; the raw file written by make() stays in place.
    backups.write(u"ste.sdt"_s, encodeRecords(GameKind::Gta3, {{0, 10}})); // 20-byte records
    EXPECT_FALSE(restore({0}).ok());
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(field(0, RecordField::Length), 3);
}

// Any bank of the same game is restored whole, stray bytes after its last record included; one of
// another layout is refused, saying so, and changes nothing.
TEST_F(RestoreTest, RestoreAllTakesAnyBankOfTheGameAndRefusesAnotherLayout) {
    struct Case {
        const char *name;
        QByteArray backupSdt;
        bool restored;
    };
    const QByteArray gta2 = encodeRecords(GameKind::Gta2, {{0, 10}, {10, 4}});
    // make() leaves 14 raw bytes in the backup for every case. The shorter bank covers them with
    // one sound of 14, while the last case claims bytes 10 to 410 and so runs past the end.
    const Case cases[] = {
        {"stray bytes after the last record", gta2 + "xyz", true},
        {"a shorter bank", encodeRecords(GameKind::Gta2, {{0, 14}}), true},
        {"records of another game", encodeRecords(GameKind::Gta3, {{0, 10}}), false},
        {"sounds beyond the data file", encodeRecords(GameKind::Gta2, {{0, 10}, {10, 400}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case that restores overwrites the bank, so bank and backup are written anew each time
        // before the case's own index file replaces the backup's.
        make(u"ste.sdt"_s, GameKind::Gta2, {{0, 10}, {10, 4}}, {{0, 3}, {3, 5}});
        backups.write(u"ste.sdt"_s, c.backupSdt);
        const QByteArray oldSdt = readFileBytes(bank.sdtPath);
        prompter.messages.clear();
        FileOps ops;
        EXPECT_EQ(prompter.shown(restoreAll(bank, backupBase, prompter, ops)).ok(), c.restored);
        if (c.restored) {
            EXPECT_TRUE(prompter.messages.empty());
            // Compared with the whole backup file, so the stray "xyz" has to arrive as well.
            EXPECT_EQ(readFileBytes(bank.sdtPath), c.backupSdt);
            EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), backupRaw);
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].second,
                      u"'"_s + QDir::toNativeSeparators(backups.path(u"ste.sdt"_s)) +
                          u"' is not laid out as a GTA2 bank, so the sounds cannot be restored "
                          u"from it."_s);
            EXPECT_EQ(readFileBytes(bank.sdtPath), oldSdt);
        }
    }
}

} // namespace
} // namespace sondrel
