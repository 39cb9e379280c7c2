/*
 * Clears sounds from a four-sound bank and checks the questions asked, the lengths left in the
 * records and the size of the data file. Answers are scripted in the prompter before each call and
 * used in the order the questions come. The tests then compare the indexes reported as changed
 * with the lengths read back from the bank in memory.
 */
#include "edit/clear_sounds.h"

#include "bank/record_fields.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/result_kind.h"
#include "support/scripted_prompter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class ClearSoundsTest : public testing::Test {
protected:
    void SetUp() override {
        bank = openBankOrFail(folder.writeBank(u"ste.sdt"_s, backToBack({10, 20, 30, 40})),
                              folder.folder());
        // With a backup name set, the warning about missing backups stays away and the
        // confirmation is the one question of a plain run.
        session.BankBackupBase = u"backup"_s;
    }
    std::vector<int32_t> lengths() const {
        std::vector<int32_t> result;
        for (const SdtRecord &record : bank.records)
            result.push_back(readField(record, bank.kind, RecordField::Length));
        return result;
    }
    // The list of changed indexes is stored on success alone; after a failure it still holds what
    // an earlier call left.
    Result clear(const std::vector<int> &indexes) {
        const auto outcome = prompter.shown(clearSounds(bank, session, prompter, indexes));
        if (outcome)
            changed = outcome->changed;
        return outcome.result();
    }

    BankFolder folder;
    SoundBank bank;
    ChangeSession session;
    RecordingPrompter prompter;
    std::vector<int> changed;
};

TEST_F(ClearSoundsTest, AsksOnceThenEmptiesInTheOrderGiven) {
    EXPECT_EQ(failureOf(clear({1})), FailureKind::Cancelled);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure want to clear 'Sound 2'?"_s);
    EXPECT_EQ(lengths(), (std::vector<int32_t>{10, 20, 30, 40})); // answered No

    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(clear({3, 0, 2}).ok());
    // Questions pile up across calls, so index 0 is still the one answered No.
    EXPECT_EQ(prompter.questions[1].text, u"Are you sure want to clear these 3 sounds?"_s);
    EXPECT_EQ(changed, (std::vector<int>{3, 0, 2}));
    EXPECT_EQ(lengths(), (std::vector<int32_t>{0, 20, 0, 0}));
    // Of 100 bytes, 40, 10 and 30 are gone, which leaves the 20 of 'Sound 2'.
    EXPECT_EQ(QFile(bank.rawPath).size(), 20);
}

TEST_F(ClearSoundsTest, StopsAtARefusalButNotAtACancelledWarning) {
    session.ReplaceAborted = true; // an earlier refusal elsewhere does not stop this command
    QFile::setPermissions(bank.rawPath, QFileDevice::ReadOwner);
    // Yes confirms the clearing, No refuses to make the data file writable.
    prompter.answers = {Answer::Yes, Answer::No};
    EXPECT_EQ(failureOf(clear({0, 1})), FailureKind::Cancelled);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(prompter.questions.size(), 2u); // the writable question came once
    // The flag was raised before the call and must be down afterwards, though this run ended in a
    // refusal itself.
    EXPECT_FALSE(session.ReplaceAborted);
    QFile::setPermissions(bank.rawPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Without backups, cancelling the warning skips that sound and asks again for the next.
    session.BankBackupBase.clear();
    session.BackupWarningGiven = false; // as after opening the bank
    prompter.questions.clear();
    // Yes confirms, Cancel answers the warning for the first sound and Ok the one for the second.
    prompter.answers = {Answer::Yes, Answer::Cancel, Answer::Ok};
    EXPECT_TRUE(clear({0, 1}).ok()); // the first is left out
    EXPECT_EQ(prompter.questions.size(), 3u);
    EXPECT_EQ(changed, (std::vector<int>{1}));
    EXPECT_EQ(lengths(), (std::vector<int32_t>{10, 0, 30, 40}));
}

TEST_F(ClearSoundsTest, AMissingDataFileIsNamedOnce) {
    QFile::remove(bank.rawPath);
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(failureOf(clear({0, 1, 2})), FailureKind::NotFound);
    // Three sounds share the one data file, so going on after the first would repeat the message.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(u"Cannot find '"_s));
    EXPECT_TRUE(changed.empty());
}

} // namespace

} // namespace sondrel
