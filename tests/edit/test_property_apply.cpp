/*
 * Checks how new sample rates, variation ranges and loop points are written into a bank's index
 * file. Each test writes a bank, opens it and keeps a copy of the index file's bytes, then applies
 * a change to chosen sound indices. The results are checked in three places: the bank in memory,
 * the file on disk and the indices reported through the callback. Sounds that cannot take a value
 * are skipped with a note, while a refused or failed operation must leave both memory and file as
 * they were.
 */
#include "bank/record_fields.h"
#include "edit/loop_rules.h"
#include "edit/pitch_rules.h"
#include "edit/variation_rules.h"
#include "store/history.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/scripted_prompter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// Tests that try several games in one body call open again for each. That replaces the bank and
// the snapshot, but not the recorded messages or changed indices, which a test has to clear itself
// where they matter.
class PropertyApply : public testing::Test {
protected:
    void open(const QString &name, const std::vector<TestRecord> &records) {
        bank = openBankOrFail(folder.writeBank(name, records), folder.folder());
        // Taken right after opening, as changedBytes compares with this copy; a change made before
        // it would go unseen.
        before = readFileBytes(bank.sdtPath);
    }
    // Four sounds of 8,000 bytes at 22,050 Hz with a range of 1,000 Hz.
    void openFour(const QString &name) {
        std::vector<TestRecord> records = backToBack({8000, 8000, 8000, 8000});
        for (TestRecord &r : records)
            r.variationRange = 1000;
        open(name, records);
    }
    // The value in memory. Compared with onDisk, it shows whether a change reached both or just
    // one of them.
    int32_t field(int index, RecordField f) const {
        return readField(bank.records[index], bank.kind, f);
    }
    // The field as the file now holds it.
    int32_t onDisk(int index, RecordField f) const {
        const QByteArray bytes = readFileBytes(bank.sdtPath);
        // Records lie one after another without a header, so a record starts at its index times
        // the record size: index 3 of a GTA2 bank is at 3 x 24 = 72.
        return readField(
            bytes.mid(qsizetype(index) * RecordSizeOf(bank.kind), RecordSizeOf(bank.kind)),
            bank.kind, f);
    }
    // Offsets of the bytes that differ from the file before the change.
    std::vector<int> changedBytes() const {
        // Works as long as the file is no longer than the snapshot. Bytes lost from its end are
        // not reported, so a test that shortens the file checks the size separately.
        const QByteArray after = readFileBytes(bank.sdtPath);
        std::vector<int> offsets;
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                offsets.push_back(i);
        return offsets;
    }
    // The callback holds a pointer to the fixture and appends to its list, so an index reported
    // twice appears twice, in the order reported.
    std::function<void(int)> recordChanges() {
        return [this](int index) { changed.push_back(index); };
    }

    BankFolder folder;
    SoundBank bank;
    QByteArray before;
    RecordingPrompter prompter;
    std::vector<int> changed;
};

TEST_F(PropertyApply, RatesAreWrittenAtOffsetEightOfEachGamesRecord) {
    const struct {
        QString name;
        // Index 2 starts at two records: 2 x 12 + 8 = 32 for the first bank, 2 x 24 + 8 = 56 for
        // the second and 2 x 20 + 8 = 48 for the third.
        int offset; // of sound index 2's rate
    } games[] = {{u"level001.sdt"_s, 32}, {u"ste.sdt"_s, 56}, {u"sfx.sdt"_s, 48}};
    for (const auto &game : games) {
        openFour(game.name);
        // The list would otherwise still hold the index reported for the game before.
        changed.clear();
        ASSERT_TRUE(
            prompter.shown(applyPitch(bank, prompter, {2}, {true, 11025}, recordChanges())));
        EXPECT_EQ(changedBytes(), (std::vector<int>{game.offset, game.offset + 1}))
            << game.name.toStdString(); // 22,050 = 22 56, 11,025 = 11 2B: two bytes differ
        // The rate is a 32-bit number with its lowest byte first. Its two high bytes are zero
        // before and after, so they are not among the changed ones.
        EXPECT_EQ(readFileBytes(bank.sdtPath).mid(game.offset, 4), QByteArray("\x11\x2B\0\0", 4));
        EXPECT_EQ(field(2, RecordField::SampleRate), 11025);
        EXPECT_EQ(changed, std::vector<int>{2});
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(PropertyApply, ScalingRatesScalesGta2RangesOnlyWhenAsked) {
    openFour(u"ste.sdt"_s);
    // The first value chooses between a constant rate and scaling. Here it is false, so the rate
    // of 0 is ignored and 50 percent applies; the last value asks for the ranges to be scaled as
    // well.
    ASSERT_TRUE(
        prompter.shown(applyPitch(bank, prompter, {0, 3}, {false, 0, 50, true}, recordChanges())));
    EXPECT_EQ(onDisk(0, RecordField::SampleRate), 11025);
    EXPECT_EQ(onDisk(0, RecordField::VariationRange), 500);
    EXPECT_EQ(onDisk(3, RecordField::VariationRange), 500);
    // Index 1 was not among those chosen and keeps its rate.
    EXPECT_EQ(onDisk(1, RecordField::SampleRate), 22050);
    EXPECT_EQ(changed, (std::vector<int>{0, 3}));

    ASSERT_TRUE(
        prompter.shown(applyPitch(bank, prompter, {1}, {false, 0, 200, false}, recordChanges())));
    EXPECT_EQ(onDisk(1, RecordField::SampleRate), 44100);
    EXPECT_EQ(onDisk(1, RecordField::VariationRange), 1000);
    // Asks for a constant rate and for scaled ranges at once; the constant wins, and the
    // percentage is ignored for both.
    ASSERT_TRUE(
        prompter.shown(applyPitch(bank, prompter, {2}, {true, 8000, 50, true}, recordChanges())));
    EXPECT_EQ(onDisk(2, RecordField::VariationRange), 1000) << "a constant never scales ranges";

    // A GTA3 record has no range: bytes 12 to 15 are its loop start.
    openFour(u"sfx.sdt"_s);
    ASSERT_TRUE(
        prompter.shown(applyPitch(bank, prompter, {0}, {false, 0, 50, true}, recordChanges())));
    // Only the rate's two low bytes at 8 and 9 may differ. A scaled range would have altered the
    // loop start behind them.
    EXPECT_EQ(changedBytes().back(), 9);
}

// Half of 22051 is 11025.5 and goes up to 11026, half of 22049 is 11024.5 and goes down to 11024.
// Rounding halves up would give 11025 for the second, which is why both odd rates are tried.
TEST_F(PropertyApply, ScaledRatesRoundHalvesToEven) {
    std::vector<TestRecord> records = backToBack({10, 10, 10});
    records[0].sampleRate = 22051;
    records[1].sampleRate = 22049;
    records[2].sampleRate = 22050;
    open(u"level001.sdt"_s, records);
    ASSERT_TRUE(
        prompter.shown(applyPitch(bank, prompter, {0, 1, 2}, {false, 0, 50}, recordChanges())));
    EXPECT_EQ(onDisk(0, RecordField::SampleRate), 11026);
    EXPECT_EQ(onDisk(1, RecordField::SampleRate), 11024);
    EXPECT_EQ(onDisk(2, RecordField::SampleRate), 11025);
}

TEST_F(PropertyApply, AReadOnlyIndexFileIsWrittenOnlyAfterYes) {
    openFour(u"ste.sdt"_s);
    QFile::setPermissions(bank.sdtPath, QFileDevice::ReadOwner);
    // No answer is queued, so the question about the read-only file counts as declined.
    const ResultOf<Notes> declined =
        prompter.shown(applyPitch(bank, prompter, {0}, {true, 8000}, recordChanges()));
    ASSERT_FALSE(declined);
    EXPECT_EQ(declined.failure().kind, FailureKind::Cancelled);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text,
              u"'ste.sdt' is read-only. To continue, it must be made writable.\n\n"
              u"Do you want to make it writable?"_s);
    EXPECT_EQ(prompter.questions[0].icon, MessageIcon::Question);
    EXPECT_TRUE(prompter.messages.empty()) << "No is not an error";
    EXPECT_TRUE(changedBytes().empty());
    // The refused rate must not stay behind in memory, or the list would show a value the file
    // does not hold.
    EXPECT_EQ(field(0, RecordField::SampleRate), 22050);

    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(prompter.shown(applyLoopPoints(bank, prompter, {0}, {100, 200}, recordChanges())));
    // Yes makes the file writable for good: the permission is still there after the write.
    EXPECT_TRUE(QFile::permissions(bank.sdtPath) & QFileDevice::WriteOwner);
    EXPECT_EQ(onDisk(0, RecordField::LoopEnd), 200);
}

TEST_F(PropertyApply, AFailedWriteChangesNothing) {
    openFour(u"ste.sdt"_s);
    // The index file lost its last record since it was read.
    QFile::resize(bank.sdtPath, qint64(3) * 24);
    // The record that cannot be written stands between two that can, so the failure comes with
    // other sounds still in the batch.
    const ResultOf<Notes> result =
        prompter.shown(applyPitch(bank, prompter, {1, 3, 0}, {true, 8000}, recordChanges()));
    ASSERT_FALSE(result);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], std::pair(MessageIcon::Critical, u"File error"_s));
    // Only these two can be looked up on disk, as record 3 is no longer in the file; it is checked
    // in memory below.
    for (int i : {0, 1}) {
        EXPECT_EQ(onDisk(i, RecordField::SampleRate), 22050) << i;
        EXPECT_EQ(field(i, RecordField::SampleRate), 22050) << i << " in memory";
    }
    EXPECT_EQ(field(3, RecordField::SampleRate), 22050);
    // Each row shown with the new rate is shown again with the old one.
    ASSERT_GE(changed.size(), 3u);
    // The last three reports are the ones that restore the rows, in the order the sounds were
    // given and not in index order.
    EXPECT_EQ(std::vector<int>(changed.end() - 3, changed.end()), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(QFile(bank.sdtPath).size(), 3 * 24) << "never extended";
}

TEST_F(PropertyApply, AScaledRateASoundCannotPlayKeepsItsRateWithANote) {
    openFour(u"ste.sdt"_s);
    bank.descriptions[1] = u"Horn"_s;
    // These give rates of 0 and -11025, neither of which a sound can play.
    for (const float percent : {0.0f, -50.0f}) {
        // Messages add up over the loop, and the count of two below is for one round.
        prompter.messages.clear();
        // The operation itself succeeds even though it changes no sound: each one refused becomes
        // a note, shown as a message that does not stop the others.
        ASSERT_TRUE(prompter.shown(
            applyPitch(bank, prompter, {1, 2}, {false, 0, percent, false}, recordChanges())));
        ASSERT_EQ(prompter.messages.size(), 2u) << percent;
        EXPECT_EQ(prompter.messages[0],
                  std::pair(MessageIcon::Exclamation,
                            u"The new sample rate is not valid for sound 2 (Horn). Value not "
                            u"changed.\nInvalid sample rate"_s));
        EXPECT_TRUE(changedBytes().empty());
        EXPECT_EQ(field(1, RecordField::SampleRate), 22050);
    }
}

TEST_F(PropertyApply, VariationRangesMustStayBelowEachSoundsRate) {
    std::vector<TestRecord> records = backToBack({100, 100, 100, 100});
    // 12000 lies below the 22050 of the other sounds but above this one's 11025, so only index 1
    // refuses the range.
    records[1].sampleRate = 11025;
    open(u"ste.sdt"_s, records);
    bank.descriptions[1] = u"Horn"_s;
    const ResultOf<Notes> refused =
        prompter.shown(applyVariation(bank, prompter, {0, 1, 3}, {true, 12000}, recordChanges()));
    ASSERT_TRUE(refused) << "the other sounds are written";
    EXPECT_EQ(refused->size(), 1u);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0],
              std::pair(MessageIcon::Exclamation,
                        u"The new pitch variation range is too large for sound 2 (Horn). Value "
                        u"not changed."_s));
    EXPECT_EQ(changed, (std::vector<int>{0, 3}));
    EXPECT_EQ(onDisk(1, RecordField::VariationRange), 0);
    // Sound index 3's range lies at 3 x 24 + 12.
    EXPECT_EQ(changedBytes(), (std::vector<int>{12, 13, 84, 85}));

    changed.clear();
    // A range can be brought back to 0, which means no variation.
    ASSERT_TRUE(
        prompter.shown(applyVariation(bank, prompter, {0, 3}, {false, 0, 0}, recordChanges())));
    EXPECT_EQ(onDisk(0, RecordField::VariationRange), 0);
    EXPECT_EQ(field(3, RecordField::VariationRange), 0);
}

TEST_F(PropertyApply, VariationRangesAreRefusedOutsideGta2) {
    openFour(u"sfx.sdt"_s);
    // Here the whole operation is refused, unlike a single sound that cannot take the value: the
    // result is a failure and nothing is written.
    EXPECT_FALSE(prompter.shown(applyVariation(bank, prompter, {0}, {true, 500}, recordChanges())));
    EXPECT_EQ(prompter.messages.at(0).second, u"Only GTA2 sounds have a pitch variation range."_s);
    EXPECT_TRUE(changedBytes().empty());
}

TEST_F(PropertyApply, LoopPointsAreWrittenWhereEachGameKeepsThem) {
    const struct {
        QString name;
        // 2 x 24 + 16 = 64 in a GTA2 bank and 2 x 20 + 12 = 52 in a GTA3 bank; the loop end
        // follows 4 bytes later.
        int start; // of sound index 2
    } games[] = {{u"ste.sdt"_s, 64}, {u"sfx.sdt"_s, 52}};
    for (const auto &game : games) {
        openFour(game.name);
        ASSERT_TRUE(
            prompter.shown(applyLoopPoints(bank, prompter, {2}, {0x102, 0x304}, recordChanges())));
        const QByteArray bytes = readFileBytes(bank.sdtPath);
        EXPECT_EQ(bytes.mid(game.start, 8), QByteArray("\x02\x01\0\0\x04\x03\0\0", 8))
            << game.name.toStdString();
        // The end was -1, all 0xFF.
        EXPECT_EQ(changedBytes(),
                  (std::vector<int>{game.start, game.start + 1, game.start + 4, game.start + 5,
                                    game.start + 6, game.start + 7}));

        // A start of 0 and an end of -1 remove the loop again. The end is stored as a signed
        // number, so -1 becomes four bytes of 0xFF.
        ASSERT_TRUE(prompter.shown(applyLoopPoints(bank, prompter, {2}, {0, -1}, recordChanges())));
        EXPECT_EQ(readFileBytes(bank.sdtPath).mid(game.start, 8),
                  QByteArray("\0\0\0\0\xFF\xFF\xFF\xFF", 8));
        EXPECT_EQ(field(2, RecordField::LoopEnd), -1);
    }
    // The smaller records of this bank have no room for loop points, so the operation is refused
    // as a whole.
    openFour(u"level001.sdt"_s);
    EXPECT_FALSE(prompter.shown(applyLoopPoints(bank, prompter, {0}, {0, -1}, recordChanges())));
    EXPECT_EQ(prompter.messages.back().second, u"Only GTA2 and GTA3 sounds have loop points."_s);
    EXPECT_TRUE(changedBytes().empty());
}

TEST_F(PropertyApply, LoopPointsBeyondASoundKeepTheirOldValues) {
    // The points 5000 and 9000 fit the first sound, of 10000 bytes. In the second, of 8000, only
    // the start fits; in the third, of 4000, neither does.
    std::vector<TestRecord> records = backToBack({10000, 8000, 4000});
    for (TestRecord &r : records)
        r.loopEnd = 3000;
    open(u"ste.sdt"_s, records);
    bank.descriptions = QStringList{u"Long"_s, u"Middle"_s, u"Short"_s};
    EXPECT_EQ(
        prompter.shown(applyLoopPoints(bank, prompter, {0, 1, 2}, {5000, 9000}, recordChanges()))
            ->size(),
        2u);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].second,
              u"The new loop end point is too large for sound 2 (Middle). Value not changed."_s);
    EXPECT_EQ(prompter.messages[1].second,
              u"The new loop start point is too large for sound 3 (Short). Value not changed."_s);
    EXPECT_EQ(onDisk(0, RecordField::LoopStart), 5000);
    EXPECT_EQ(onDisk(0, RecordField::LoopEnd), 9000);
    // The two points are judged one by one: 5000 is within the 8000 bytes and is written, while
    // the end of 9000 is refused and stays at 3000.
    EXPECT_EQ(onDisk(1, RecordField::LoopStart), 5000) << "the start stays above the old end";
    EXPECT_EQ(onDisk(1, RecordField::LoopEnd), 3000);
    // A start that is too large leaves the whole sound alone. The end is not tried, which is why
    // this sound has one message and not two.
    EXPECT_EQ(onDisk(2, RecordField::LoopStart), 0);
    EXPECT_EQ(onDisk(2, RecordField::LoopEnd), 3000);
    // The second sound is reported as changed although one of its points was refused; the third is
    // not reported.
    EXPECT_EQ(changed, (std::vector<int>{0, 1}));

    // Points equal to the size are inside the sound.
    ASSERT_TRUE(
        prompter.shown(applyLoopPoints(bank, prompter, {2}, {4000, 4000}, recordChanges())));
    EXPECT_EQ(onDisk(2, RecordField::LoopEnd), 4000);
}

TEST_F(PropertyApply, EachChangeEntersTheHistoryUnderItsNameAndTheSoundsWritten) {
    // The third sound's rate is below the range asked: the variation leaves it out, and so does
    // the name.
    const struct {
        // Names the case in a failure, as all four run through the same checks.
        const char *name;
        // The indices asked for, which can be more than those written.
        std::vector<int> sounds;
        // Takes the bank and the prompter as arguments because the table is built before any case
        // opens its bank.
        std::function<ResultOf<Notes>(SoundBank &, Prompter &, const std::vector<int> &)> apply;
        // A single sound is named by its description, several by their number.
        QString expected;
    } cases[] = {
        {"pitch of one",
         {1},
         [](SoundBank &b, Prompter &p, const std::vector<int> &s) {
             return applyPitch(b, p, s, {true, 11025}, [](int) {});
         },
         u"Pitch 'Horn'"_s},
        {"pitch of three",
         {0, 1, 3},
         [](SoundBank &b, Prompter &p, const std::vector<int> &s) {
             return applyPitch(b, p, s, {false, 0, 50}, [](int) {});
         },
         u"Pitch 3 sounds"_s},
        {"variation with one refused",
         {1, 2},
         [](SoundBank &b, Prompter &p, const std::vector<int> &s) {
             // Index 1 plays at 22050 and takes the range of 9000, index 2 plays at 8000 and
             // refuses it. One sound is written, so the entry reads 'Horn' and not 2 sounds.
             return applyVariation(b, p, s, {true, 9000}, [](int) {});
         },
         u"Variation range 'Horn'"_s},
        {"loop points",
         {0, 1},
         [](SoundBank &b, Prompter &p, const std::vector<int> &s) {
             return applyLoopPoints(b, p, s, {10, 50}, [](int) {});
         },
         u"Loop points 2 sounds"_s},
    };
    for (const auto &tried : cases) {
        SCOPED_TRACE(tried.name);
        std::vector<TestRecord> records = backToBack({8000, 8000, 8000, 8000});
        // Set for every case, though only the variation depends on it; the case that changes three
        // rates leaves this sound out.
        records[2].sampleRate = 8000;
        open(u"ste.sdt"_s, records);
        // Has to follow open, which replaces the bank and its descriptions.
        bank.descriptions[1] = u"Horn"_s;
        ASSERT_TRUE(prompter.shown(tried.apply(bank, prompter, tried.sounds)));
        const auto history = readHistory(bank);
        ASSERT_TRUE(history.ok());
        ASSERT_FALSE(history->empty());
        // The newest entry is the last one, so this is the change just applied.
        EXPECT_EQ(history->back().name, tried.expected);
        // Every case uses the same bank name, so the history is emptied to keep one case's entries
        // from being found by the next.
        ASSERT_TRUE(clearHistory(bank).ok());
    }
}

} // namespace
