/*
 * Checks how a bank's sounds are exported to a folder as numbered WAV files with a sounds.csv
 * manifest. The name tests need only a bank in memory; the others write a small bank to temporary
 * folders, export it through a prompter that records questions and messages, and compare the
 * results with the bank's raw data. Answers must be queued in the prompter before the export that
 * asks for them. The later tests cover replacing, overlapping sounds, failed writes and
 * cancelling.
 */
#include "edit/export_all.h"

#include "bank/bank_reader.h"
#include "edit/sound_manifest.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"
#include "support/scripted_prompter.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// One record goes with each description, so both lists have the same length and an index is valid
// in either. The records are blank because the name tests depend only on position and description.
SoundBank bankWith(const QStringList &descriptions) {
    SoundBank bank;
    bank.kind = GameKind::Gta2;
    bank.records.resize(descriptions.size(), SdtRecord(QByteArray(24, '\0')));
    bank.descriptions = descriptions;
    return bank;
}

// The number is the index plus one, padded to four digits. A colon or slash becomes a dash and a
// question mark becomes a dot, so "Door: open?" ends in two dots once ".wav" is added. Empty and
// blank descriptions leave the number alone.
TEST(exportFileName, NumberAndCleanedDescription) {
    const SoundBank bank = bankWith({u"Door: open?"_s, u"Sound 2"_s, u""_s, u"  "_s, u"a/b"_s});
    EXPECT_EQ(exportFileName(bank, 0), u"0001 Door- open..wav"_s);
    EXPECT_EQ(exportFileName(bank, 1), u"0002.wav"_s); // the default description is none
    EXPECT_EQ(exportFileName(bank, 2), u"0003.wav"_s);
    EXPECT_EQ(exportFileName(bank, 3), u"0004.wav"_s);
    EXPECT_EQ(exportFileName(bank, 4), u"0005 a-b.wav"_s);
}

// 32767 has five digits, so even the first sound is padded to five. The cut applies to the
// description alone: 300 characters become 120, with the number and the extension added outside
// that limit.
TEST(exportFileName, WideBanksPadToTheirLargestNumberAndLongNamesAreCut) {
    SoundBank bank = bankWith(QStringList(32767, QString()));
    bank.descriptions[41] = QString(300, u'x');
    EXPECT_EQ(exportFileName(bank, 0), u"00001.wav"_s);
    EXPECT_EQ(exportFileName(bank, 41), u"00042 "_s + QString(120, u'x') + u".wav"_s);
}

} // namespace

namespace {

class ExportAllTest : public testing::Test {
protected:
    void SetUp() override {
        // The empty second line leaves sound 2 without a description, hence the bare name
        // 0002.wav.
        program.write(u"ste.sdf"_s, "Door: open?\n\nHorn\n");
        // Laid end to end, the sounds start at 0, 100 and 100. The empty one takes no room in the
        // raw file, so sound 3 starts where sound 1 ends.
        std::vector<TestRecord> records = backToBack({100, 0, 300});
        records[0].variationRange = 500;
        records[0].loopStart = 10;
        records[0].loopEnd = 90;
        records[2].sampleRate = 11025;
        bank = *readBank(games.writeBank(u"ste.sdt"_s, records), program.folder());
        folder = out.folder();
    }
    ResultOf<int> run() { return prompter.shown(exportAll(bank, prompter, folder, progress)); }

    BankFolder program, games, out;
    SoundBank bank;
    RecordingPrompter prompter;
    NoProgress progress;
    QString folder;
};

TEST_F(ExportAllTest, WritesEverySoundAndAManifestThatReadsBack) {
    const ResultOf<int> written = run();
    ASSERT_TRUE(written.ok());
    // The count is of sounds; the manifest is a fourth file that it leaves out.
    EXPECT_EQ(*written, 3);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList(
                  {u"0001 Door- open..wav"_s, u"0002.wav"_s, u"0003 Horn.wav"_s, u"sounds.csv"_s}));
    const QByteArray raw = readFileBytes(bank.rawPath);
    // The samples follow a 44-byte WAV header, so the comparison with the raw data starts there.
    EXPECT_EQ(readFileBytes(out.path(u"0001 Door- open..wav"_s)).mid(44), raw.mid(0, 100));
    // An empty sound still gets a file, made of the header alone, so the manifest's row has
    // something to name.
    EXPECT_EQ(readFileBytes(out.path(u"0002.wav"_s)).size(), 44);
    EXPECT_EQ(readFileBytes(out.path(u"0003 Horn.wav"_s)).mid(44), raw.mid(100, 300));

    const ManifestReading reading =
        readManifest(readFileBytes(out.path(u"sounds.csv"_s)), GameKind::Gta2, 3);
    ASSERT_TRUE(reading.refusals.empty());
    ASSERT_EQ(reading.rows.size(), 3u);
    // The manifest keeps the description as the bank has it; only the file name is cleaned.
    EXPECT_EQ(reading.rows[0].description, u"Door: open?"_s);
    EXPECT_EQ(reading.rows[0].variationRange, 500);
    EXPECT_EQ(reading.rows[0].loopStart, 10);
    EXPECT_EQ(reading.rows[0].loopEnd, 90);
    EXPECT_EQ(reading.rows[1].fileName, u"0002.wav"_s);
    EXPECT_EQ(reading.rows[2].sampleRate, 11025);
    EXPECT_EQ(reading.rows[2].loopEnd, -1);
}

TEST_F(ExportAllTest, ReplacesFilesThereOnlyAfterOneQuestion) {
    out.write(u"0002.wav"_s, "mine");
    out.write(u"sounds.csv"_s, "mine too");
    // No answer is queued, and the unanswered question ends as a cancel, which must leave both
    // files as they were.
    const ResultOf<int> refused = run();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().kind, FailureKind::Cancelled);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text,
              u"'"_s + QDir::toNativeSeparators(folder) +
                  u"' already holds 2 files of this export. Do you want to replace them?"_s);
    EXPECT_EQ(readFileBytes(out.path(u"0002.wav"_s)), "mine");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(run().ok());
    // The prompter keeps its questions between runs: one from the refused run and one from this,
    // although two files are replaced.
    EXPECT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(readFileBytes(out.path(u"0002.wav"_s)).size(), 44);
}

TEST(ExportAllData, SoundsOutOfOrderOverlappingOrLongerThanAReadComeOutWholeOverLongerFiles) {
    const BankFolder games, out;
    constexpr int32_t Long = 3 << 20; // more than the data file is read in at once
    // Each pair is an offset and a length. Sounds 1 and 4 share the same bytes, sound 3 lies
    // inside sound 2, sound 5 is empty, and sound 6 starts 7 bytes before the end of sound 2 and
    // runs 13 past it.
    const std::vector<TestRecord> records = {{Long + 100, 200}, {0, Long}, {50, 300},
                                             {Long + 100, 200}, {10, 0},   {Long - 7, 20}};
    const SoundBank bank = *readBank(games.writeBank(u"sfx.sdt"_s, records), games.folder());
    // An earlier export left longer files: each new one must end where its sound does.
    for (int i = 0; i < bank.count(); ++i)
        out.write(exportFileName(bank, i), QByteArray(records[std::size_t(i)].length + 1000, 'x'));
    RecordingPrompter prompter;
    prompter.answers = {Answer::Yes};
    NoProgress progress;
    ASSERT_TRUE(exportAll(bank, prompter, out.folder(), progress).ok());
    const QByteArray raw = readFileBytes(bank.rawPath);
    for (int i = 0; i < bank.count(); ++i) {
        SCOPED_TRACE(i);
        const TestRecord &record = records[std::size_t(i)];
        const QByteArray wav = readFileBytes(out.path(exportFileName(bank, i)));
        EXPECT_EQ(wav.size(), 44 + record.length);
        // EXPECT_TRUE keeps a failure from printing megabytes of samples, as EXPECT_EQ would.
        EXPECT_TRUE(wav.mid(44) == raw.mid(record.offset, record.length));
    }
}

TEST_F(ExportAllTest, AFailedWriteStopsWithTheFilesBeforeItAndNothingHalfWritten) {
    // A folder where the last sound's file would go cannot be written over.
    QDir(folder).mkdir(u"0003 Horn.wav"_s);
    const ResultOf<int> failed = run();
    ASSERT_FALSE(failed.ok());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"File error"_s);
    // Hidden files are listed too, so a leftover partial file would show up. The missing
    // sounds.csv shows that the manifest is not written after a failed sound.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({u"0001 Door- open..wav"_s, u"0002.wav"_s}));
}

TEST_F(ExportAllTest, CancelStopsBeforeTheNextSoundAndWritesNoManifest) {
    SharedProgress cancelled;
    // Cancelled before the export starts, so not even the first sound may be written.
    cancelled.cancel();
    const ResultOf<int> stopped = prompter.shown(exportAll(bank, prompter, folder, cancelled));
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.failure().kind, FailureKind::Cancelled);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    // A cancel is a failure to the caller but is not shown to the user as an error.
    EXPECT_TRUE(prompter.messages.empty());
}

} // namespace
