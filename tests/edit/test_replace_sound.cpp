/*
 * Replaces the data of one sound in a freshly written bank and checks the data file, the index
 * file and the records in memory against each other. Each test opens a bank, which resets the
 * session and keeps a copy of both files, then replaces a sound by index and compares with what
 * those copies lead to expect. The session is shared by the replacements made on a bank and holds
 * the backup base and the aborted flag. The prompter supplies scripted answers and collects the
 * messages and questions.
 */
#include "edit/replace_sound.h"

#include "bank/record_fields.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/result_kind.h"
#include "support/scripted_prompter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class ReplaceSoundTest : public testing::Test {
protected:
    // The copies are taken last, from the files as they were written. The prompter's messages and
    // questions are not cleared here, so they add up over several calls until a test empties them.
    void open(const QString &name, const std::vector<TestRecord> &records) {
        session = ChangeSession();
        bank = openBankOrFail(folder.writeBank(name, records), folder.folder());
        session.BankBackupBase = u"backup"_s; // no warning unless a test asks for it
        // Odd lengths and loop points of 16-bit sounds are these tests' fixtures.
        prompter.acceptsLimitQuestions = true;
        raw = readFileBytes(bank.rawPath);
        sdt = readFileBytes(bank.sdtPath);
    }
    // The buffer lives until this method returns, so the data can be read during the whole
    // replacement. An empty rate keeps the old one. Just success or failure is handed back,
    // without the value.
    Result replace(int index, const QByteArray &data, const QByteArray &rate = {}) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return prompter
            .shown(ReplaceSound(bank, session, prompter, index, SampleData{&buffer, 0, data.size()},
                                rate))
            .result();
    }
    int32_t field(int index, RecordField f) const {
        return readField(bank.records[index], bank.kind, f);
    }
    void expectUnchanged() {
        EXPECT_EQ(readFileBytes(bank.rawPath), raw);
        EXPECT_EQ(readFileBytes(bank.sdtPath), sdt);
        QByteArray inMemory;
        // The joined records must equal the start of the index file. Cutting the copy to their
        // total length leaves out bytes that may follow the last whole record.
        for (const SdtRecord &record : bank.records)
            inMemory += record;
        EXPECT_EQ(inMemory, sdt.left(inMemory.size()));
    }

    BankFolder folder;
    SoundBank bank;
    ChangeSession session;
    RecordingPrompter prompter;
    QByteArray raw;
    QByteArray sdt;
};

// 700 bytes are more than any of the sounds has. 200 bytes are longer than the first sound, equal
// to the second and shorter than the third. Empty data leaves a sound of length 0 in place.
TEST_F(ReplaceSoundTest, RewritesDataAndMovesLaterSoundsInEachGame) {
    const QByteArray longer(700, 'L');
    const QByteArray same(200, 'S');
    for (const char *bankName : {"level001.sdt", "ste.sdt", "sfx.sdt"}) {
        for (int index : {0, 1, 2}) {
            for (const QByteArray &data : {longer, same, QByteArray()}) {
                SCOPED_TRACE(std::string(bankName) + " index " + std::to_string(index) +
                             " length " + std::to_string(data.size()));
                open(QString::fromLatin1(bankName), backToBack({100, 200, 300}));
                // Length and offset must be read first, because the replacement updates the
                // records in memory.
                const int32_t oldLength = field(index, RecordField::Length);
                const int32_t oldOffset = field(index, RecordField::Offset);
                ASSERT_TRUE(replace(index, data).ok());
                EXPECT_TRUE(prompter.messages.empty());

                QByteArray expected = raw;
                expected.replace(oldOffset, oldLength, data);
                EXPECT_EQ(readFileBytes(bank.rawPath), expected);
                EXPECT_EQ(field(index, RecordField::Length), data.size());
                // Each sound must begin where the one before it ends. With 700 bytes put in index
                // 1, the offsets become 0, 100 and 800.
                int32_t offset = 0;
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(field(i, RecordField::Offset), offset) << i;
                    offset += field(i, RecordField::Length);
                }
                // The index file holds exactly the records in memory, at its old length.
                QByteArray records;
                for (const SdtRecord &record : bank.records)
                    records += record;
                EXPECT_EQ(readFileBytes(bank.sdtPath), records);
            }
        }
    }
}

// A point past the new length is reset, the start to 0 and the end to -1, while a point equal to
// the length stays: an end of 5,000 survives 5,000 bytes but not 4,999. A range of 8,000 is
// cleared at a rate of 8,000 or 7,999 and kept at 8,001.
TEST_F(ReplaceSoundTest, BringsVariationAndLoopPointsWithinTheNewSound) {
    // A record lists offset, length, rate, range, loop start and loop end. A new rate of 0 means
    // that none is passed, so the sound must keep 22,050.
    const struct {
        const char *bank;
        TestRecord record;
        int newLength;
        int32_t newRate;
        int32_t variation, loopStart, loopEnd;
    } cases[] = {
        {"ste.sdt", {0, 6000, 22050, 1000, 100, 5000}, 0, 0, 1000, 0, -1},
        {"ste.sdt", {0, 6000, 22050, 1000, 100, 5000}, 5000, 0, 1000, 100, 5000}, // equal stays
        {"ste.sdt", {0, 6000, 22050, 1000, 100, 5000}, 4999, 0, 1000, 100, -1},
        {"ste.sdt", {0, 6000, 22050, 8000, 100, -1}, 10, 8000, 0, 0, -1}, // range == rate
        {"ste.sdt", {0, 6000, 22050, 8000, 5, -1}, 10, 7999, 0, 5, -1},
        {"ste.sdt", {0, 6000, 22050, 8000, 10, -1}, 10, 8001, 8000, 10, -1},
        {"sfx.sdt", {0, 6000, 22050, 0, 100, 5000}, 50, 0, 0, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bank);
        open(QString::fromLatin1(c.bank), {c.record});
        const QByteArray rate = c.newRate ? LongToBytes(c.newRate, 4).value() : QByteArray();
        ASSERT_TRUE(replace(0, QByteArray(c.newLength, 'x'), rate).ok());
        EXPECT_EQ(field(0, RecordField::SampleRate), c.newRate ? c.newRate : 22050);
        // GTA3 records have no range to read, so the 0 in the last case is not compared.
        if (bank.kind == GameKind::Gta2) {
            EXPECT_EQ(field(0, RecordField::VariationRange), c.variation);
        }
        EXPECT_EQ(field(0, RecordField::LoopStart), c.loopStart);
        EXPECT_EQ(field(0, RecordField::LoopEnd), c.loopEnd);
    }
}

TEST_F(ReplaceSoundTest, DropsBytesAfterTheLastSound) {
    open(u"ste.sdt"_s, backToBack({10, 10}));
    // The copy in raw was taken before this write and holds just the 20 bytes of the two sounds.
    // The expected file is therefore 3 + 10 bytes, without the tail.
    folder.write(u"ste.raw"_s, raw + "trailing");
    ASSERT_TRUE(replace(0, "abc").ok());
    EXPECT_EQ(readFileBytes(bank.rawPath), "abc" + raw.mid(10));
}

TEST_F(ReplaceSoundTest, WarnsOncePerBankWithoutBackups) {
    open(u"ste.sdt"_s, backToBack({10, 10}));
    // open() has just set a base, and it is the empty one that brings up the warning.
    session.BankBackupBase.clear();

    EXPECT_EQ(failureOf(replace(0, "a")), FailureKind::Cancelled); // the script says Cancel
    ASSERT_EQ(prompter.questions.size(), 1u);
    const auto &warning = prompter.questions[0];
    EXPECT_EQ(warning.icon, MessageIcon::Exclamation);
    EXPECT_EQ(warning.buttons, QuestionButtons::OkCancel);
    EXPECT_EQ(warning.defaultAnswer, Answer::Cancel);
    EXPECT_TRUE(
        warning.text.startsWith(u"WARNING! The backups for this file could not be found."_s));
    EXPECT_TRUE(warning.text.contains(u"You MUST run the GTA2 Backup Wizard"_s));
    EXPECT_TRUE(warning.text.endsWith(u"Press OK if you still want to modify the sound."_s));
    // Cancelling the warning does not set the aborted flag, unlike declining the read-only
    // question.
    EXPECT_FALSE(session.ReplaceAborted);
    expectUnchanged();

    prompter.answers = {Answer::Ok};
    EXPECT_TRUE(replace(0, "a").ok());
    EXPECT_TRUE(replace(1, "b").ok());
    // One question comes from the cancelled try and one from the try answered with OK. A cancelled
    // warning is asked again, and an accepted one is not.
    EXPECT_EQ(prompter.questions.size(), 2u); // not asked again for this bank
}

TEST_F(ReplaceSoundTest, AsksToMakeReadOnlyFilesWritable) {
    // One read-only file is enough for the question, and its text names both files whichever it
    // is.
    for (const char *readOnly : {"ste.sdt", "ste.raw"}) {
        open(u"ste.sdt"_s, backToBack({10, 10}));
        const QString path = folder.path(QString::fromLatin1(readOnly));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // The questions of the previous pass would spoil the count below.
        prompter.questions.clear();

        EXPECT_EQ(failureOf(replace(0, "a")), FailureKind::Cancelled);
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].text,
                  u"'ste.sdt' and/or 'ste.RAW' are read-only. To continue, they must be made "
                  u"writable.\n\nDo you want to make them writable?"_s);
        EXPECT_FALSE(prompter.questions[0].whileBusy);
        EXPECT_TRUE(session.ReplaceAborted);
        expectUnchanged();

        prompter.answers = {Answer::Yes};
        EXPECT_TRUE(replace(0, "a").ok());
        EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
        EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadGroup); // others kept
    }
}

TEST_F(ReplaceSoundTest, RefusesMissingOrDisorderedData) {
    open(u"ste.sdt"_s, backToBack({10, 10}));
    QFile::remove(bank.rawPath);
    // A missing data file has a message of its own and does not set the aborted flag. The busy
    // depth must be back at 0 after the failure.
    EXPECT_EQ(failureOf(replace(0, "a")), FailureKind::NotFound);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"Cannot find '"_s + bank.rawPath + u"'"_s);
    EXPECT_FALSE(session.ReplaceAborted);
    EXPECT_EQ(prompter.busyDepth, 0);

    // The last record ends before the first: there is a negative amount of data after it.
    open(u"ste.sdt"_s, {{100, 50}, {0, 10}});
    prompter.messages.clear();
    // The replaced sound ends at 100 + 50 = 150 and the last record at 0 + 10 = 10, which leaves
    // 10 - 150 = -140 bytes to move.
    EXPECT_EQ(failureOf(replace(0, "a")), FailureKind::Invalid);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"File error"_s);
    EXPECT_TRUE(session.ReplaceAborted);
    expectUnchanged();
}

TEST_F(ReplaceSoundTest, LeavesNoStagingFilesBehind) {
    open(u"ste.sdt"_s, backToBack({10, 10}));
    ASSERT_TRUE(replace(1, "new").ok());
    // The two files are the index file and the data file. Hidden names are listed too, so a
    // leftover file with such a name would be counted.
    EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

} // namespace

} // namespace sondrel
