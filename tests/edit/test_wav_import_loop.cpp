// A WAV file's smpl loop taken on import: asked about, checked, and written in the one change
// that brings the samples, so no kill leaves new samples without their loop.
#include "audio/smpl_chunk.h"
#include "bank/record_fields.h"
#include "edit/wav_import.h"
#include "store/bank_open.h"
#include "store/history.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/killed_run.h"
#include "support/looped_wav.h"
#include "support/scripted_prompter.h"
#include "support/wav_bytes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

using Files = std::pair<QByteArray, QByteArray>;

// Each test imports a WAV over the second sound (index 1) of a fresh three-sound bank. The bank
// and the WAV are in separate folders, so writing a WAV never touches the files that are compared.
class WavImportLoop : public testing::Test {
protected:
    void SetUp() override {
        // A GTA2 bank: the second sound looped from byte 10 to 250.
        std::vector<TestRecord> records = backToBack({100, 300, 400});
        records[1].loopStart = 10;
        records[1].loopEnd = 250;
        sdt = banks.writeBank(u"wil.sdt"_s, records);
        session.BankBackupBase = u"backup"_s;
    }
    // Index file first, sample file second, byte for byte as they are on disk now. Comparing the
    // pair shows whether either file differs.
    Files files() const { return {readFileBytes(sdt), readFileBytes(banks.path(u"wil.raw"_s))}; }
    int32_t field(const SoundBank &bank, RecordField f) const {
        return readField(bank.records[1], bank.kind, f);
    }
    ResultOf<ChangeOutcome> import(SoundBank &bank, const QByteArray &wav,
                                   const ImportRequest &request = {}) {
        return prompter.shown(
            ImportWavFile(bank, session, prompter, wavs.write(u"take.wav"_s, wav), 1, request));
    }

    BankFolder banks;
    BankFolder wavs;
    QString sdt;
    ChangeSession session;
    RecordingPrompter prompter;
};

// Loops in the file count sample frames, the bank's count bytes, and a frame here is two bytes:
// 100 to 600 becomes 200 to 1,200. A loop ending at frame 1000, the file's last, is stored as end
// -1. Frames 5 to 125 come out as bytes 10 to 250, which the sound already has, so nothing is
// asked. At half the rate, frame 100 becomes 50 and so byte 100.
TEST_F(WavImportLoop, TheFilesLoopIsAskedAboutCheckedAndTakenAsBytesOfTheSound) {
    const struct {
        const char *name;
        std::optional<SampleLoop> loop;
        std::optional<int> rate;
        Answer answer;
        QString question; // empty: none asked
        // Expected loop points in the bank after the import, in bytes; an end of -1 means the end
        // of the sound.
        int32_t start;
        int32_t end;
        QString note;
    } cases[] = {
        {"taken",
         SampleLoop{100, 600},
         {},
         Answer::Yes,
         u"'take.wav' has a loop from 200 to 1,200. Use it?"_s,
         200,
         1200,
         {}},
        {"to the end of the file",
         SampleLoop{100, 1000},
         {},
         Answer::Yes,
         u"'take.wav' has a loop from 200 to end of sound. Use it?"_s,
         200,
         -1,
         {}},
        // The sound's points as they stand, which the new sound still holds.
        {"declined",
         SampleLoop{100, 600},
         {},
         Answer::No,
         u"'take.wav' has a loop from 200 to 1,200. Use it?"_s,
         10,
         250,
         {}},
        {"the sound's own points", SampleLoop{5, 125}, {}, Answer::Yes, {}, 10, 250, {}},
        {"no loop", std::nullopt, {}, Answer::Yes, {}, 10, 250, {}},
        // Half the rate, half the frames: the loop stays at the same moments.
        {"resampled",
         SampleLoop{100, 600},
         11025,
         Answer::Yes,
         u"'take.wav' has a loop from 100 to 600. Use it?"_s,
         100,
         600,
         {}},
        {"starting past the samples",
         SampleLoop{1200, 1400},
         {},
         Answer::Yes,
         u"'take.wav' has a loop from 2,400 to end of sound. Use it?"_s,
         10,
         250,
         u"Loop start point is too large for sound"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has imported into the bank, so it is written anew; otherwise the cases
        // that expect 10 and 250 would find the loop of an earlier one.
        SetUp();
        // A prompter per case, so its questions and messages are this case's alone.
        RecordingPrompter asked;
        asked.answers = {c.answer};
        SoundBank bank = openBankOrFail(sdt, banks.folder());
        const QString wav = wavs.write(u"take.wav"_s, loopedWav(c.loop));
        // The import succeeds in every case, also where the loop is refused: the samples still
        // come in and only the loop is left out.
        ASSERT_TRUE(
            asked.shown(ImportWavFile(bank, session, asked, wav, 1, ImportRequest{c.rate})).ok());
        EXPECT_EQ(field(bank, RecordField::Length), c.rate ? 1000 : 2000);
        // Fatal on a mismatch, because questions[0] is read next.
        ASSERT_EQ(asked.questions.size(), c.question.isEmpty() ? 0U : 1U);
        if (!c.question.isEmpty()) {
            EXPECT_EQ(asked.questions[0].text, c.question);
        }
        EXPECT_EQ(field(bank, RecordField::LoopStart), c.start);
        EXPECT_EQ(field(bank, RecordField::LoopEnd), c.end);
        // The files hold what the window shows.
        EXPECT_EQ(openBankOrFail(sdt, banks.folder()).records, bank.records);
        // The whole list is compared, so a case without a note also fails on a message nobody
        // expected.
        const decltype(asked.messages) notes{{MessageIcon::Exclamation, c.note}};
        EXPECT_EQ(asked.messages, c.note.isEmpty() ? decltype(notes){} : notes);
    }
}

TEST_F(WavImportLoop, SamplesAndLoopAreOneChangeUndoneAsOne) {
    const Files before = files();
    prompter.answers = {Answer::Yes};
    SoundBank bank = openBankOrFail(sdt, banks.folder());
    ASSERT_TRUE(import(bank, loopedWav(SampleLoop{100, 600})).ok());
    const ResultOf<std::vector<HistoryEntry>> history = readHistory(bank);
    ASSERT_TRUE(history.ok());
    ASSERT_EQ(history->size(), 1U);
    // Sounds are numbered from 1 in the history, so index 1 is 'Sound 2'.
    EXPECT_EQ(history->front().name, u"Import 'Sound 2'"_s);
    FileOps ops;
    ASSERT_TRUE(undoChange(bank, ops).ok());
    EXPECT_EQ(files(), before);
}

// A first run counts the file steps of a whole import. The import is then repeated from the same
// starting files and killed at step 1, 2 and so on up to that count.
TEST_F(WavImportLoop, AKillAtAnyStepLeavesTheBankBeforeOrWithSamplesAndLoop) {
    const Files before = files();
    const QString wav = wavs.write(u"take.wav"_s, loopedWav(SampleLoop{100, 600}));
    const auto importAt = [&](FileOps &ops) {
        SoundBank bank = openBankOrFail(sdt, banks.folder());
        RecordingPrompter agreeing;
        agreeing.answers = {Answer::Yes};
        // A copy, so the fixture's session keeps no pointer to a FileOps that is gone after the
        // call.
        ChangeSession steps = session;
        steps.fileOps = &ops;
        return ImportWavFile(bank, steps, agreeing, wav, 1).ok();
    };
    int steps = 0;
    FileOps counting;
    // Counts the step, then returns 0, with which the import runs to its end.
    counting.faultHook = [&] { return ++steps, 0; };
    ASSERT_TRUE(importAt(counting));
    const Files after = files();
    {
        // Makes sure the reference state has both the samples and the loop; otherwise the
        // comparison below could accept one without the other.
        const SoundBank bank = openBankOrFail(sdt, banks.folder());
        ASSERT_EQ(field(bank, RecordField::Length), 2000);
        ASSERT_EQ(field(bank, RecordField::LoopEnd), 1200);
    }
    const auto restoreBefore = [&] {
        banks.write(u"wil.sdt"_s, before.first);
        banks.write(u"wil.raw"_s, before.second);
    };
    // The counting run has imported for real, so the first killed run needs the old files back.
    restoreBefore();
    int sawBefore = 0;
    int sawAfter = 0;
    for (int killed = 1; killed <= steps; ++killed) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
        runKilledAtStep(killed, importAt);
        // Opened before the files are compared, so the comparison sees them as they are once the
        // bank has been opened after the kill.
        ASSERT_TRUE(readBank(sdt, banks.folder()).ok());
        const Files now = files();
        // The two files are compared as a pair: new samples beside an old index match neither
        // state.
        ASSERT_TRUE(now == before || now == after);
        (now == before ? sawBefore : sawAfter) += 1;
        restoreBefore();
    }
    // Both outcomes must occur, or the kills all fell on one side of the point where the change
    // takes hold.
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

} // namespace

} // namespace sondrel
