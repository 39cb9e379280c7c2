/*
 * Runs the pitch, variation and loop commands on banks of three games and reads the changed fields
 * straight from the index files. Each test starts from the same three sounds, whose lengths, rates
 * and ranges are chosen so that one value can suit one sound and be refused for another. Commands
 * number sounds from 1, while the records are read by an index from 0. Exit code 0 means all was
 * written, 1 that something was refused or declined, and 2 that the command line itself was wrong.
 */
#include "bank/record_fields.h"
#include "bank/sdt_record.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// The sounds are 10,000, 8,000 and 4,000 bytes long. Sound 2 plays at 11,025 Hz and the others at
// 22,050 Hz, and each record is given a variation range of 1,000 before the banks are written.
class CliProperties : public testing::Test {
protected:
    void SetUp() override {
        clearSettings();
        std::vector<TestRecord> records = backToBack({10000, 8000, 4000});
        records[1].sampleRate = 11025;
        for (TestRecord &r : records)
            r.variationRange = 1000;
        gta2 = folder.writeBank(u"ste.sdt"_s, records);
        gta3 = folder.writeBank(u"sfx.sdt"_s, records);
        gta = folder.writeBank(u"level001.sdt"_s, records);
    }
    // Reads one field from the file itself, so a value counts only once it is on disk. Records lie
    // one after another, so a record starts at index times the record size, and that size depends
    // on the game. A path that is neither gta nor gta3 is read as a GTA2 bank, so a bank added to
    // the fixture needs a case here.
    int32_t field(const QString &sdt, int index, RecordField f) const {
        const GameKind kind = sdt == gta    ? GameKind::Gta
                              : sdt == gta3 ? GameKind::Gta3
                                            : GameKind::Gta2;
        const int size = RecordSizeOf(kind);
        return readField(readFileBytes(sdt).mid(qsizetype(index) * size, size), kind, f);
    }
    CliRun run(const QStringList &arguments) { return runSondrelCli(arguments); }

    BankFolder folder;
    QString gta2;
    QString gta3;
    QString gta;
};

TEST_F(CliProperties, PitchSetsOrScalesRatesInTheOrderGiven) {
    // The sounds are named out of order and both must be set. The rate 22,051.5 lies halfway
    // between two whole numbers and goes to the even one, 22,052. Sound 2 is not named and keeps
    // its 11,025.
    CliRun result = run({u"pitch"_s, gta2, u"3"_s, u"1"_s, u"--rate"_s, u"22051.5"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(field(gta2, 0, RecordField::SampleRate), 22052);
    EXPECT_EQ(field(gta2, 2, RecordField::SampleRate), 22052);
    EXPECT_EQ(field(gta2, 1, RecordField::SampleRate), 11025);

    // With --scale-variation the range is scaled by the same percentage as the rate, so 1,000
    // becomes 500.
    result = run({u"pitch"_s, gta2, u"2"_s, u"--scale=50"_s, u"--scale-variation"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(field(gta2, 1, RecordField::SampleRate), 5512); // 5,512.5 goes to even
    EXPECT_EQ(field(gta2, 1, RecordField::VariationRange), 500);

    // The scale is a percentage: 200 doubles 22,050 to 44,100. Here the value is a separate
    // argument, while above it was joined with an equals sign, and both forms must work.
    result = run({u"pitch"_s, gta3, u"1"_s, u"--scale"_s, u"200"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(field(gta3, 0, RecordField::SampleRate), 44100);
}

TEST_F(CliProperties, RefusalsOfTheDialogChangeNothing) {
    const QByteArray before = readFileBytes(gta2);
    // Each value is just past a limit or of the wrong kind. A range of 22,050 equals the rate of
    // sound 1, and a start of 4,001 is one byte past the end of sound 3. A rate of 1,073,741,824
    // at 2 bytes a sample gives 2,147,483,648 bytes a second, one more than a signed 32-bit number
    // holds.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"0"_s}, u"Invalid sample rate"_s},
        {{u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"fast"_s},
         u"The constant sample rate must be a number from -2147483648 to 2147483647."_s},
        {{u"variation"_s, gta2, u"1"_s, u"--range"_s, u"22050"_s},
         u"Pitch variation range is too large for sound"_s},
        {{u"variation"_s, gta2, u"1"_s, u"2"_s, u"--range"_s, u"-3"_s},
         u"Invalid pitch variation range"_s},
        {{u"loop"_s, gta2, u"1"_s, u"2"_s, u"--start"_s, u"500"_s, u"--end"_s, u"499"_s},
         u"Loop end point cannot be less than loop start point"_s},
        {{u"loop"_s, gta2, u"3"_s, u"--start"_s, u"4001"_s, u"--end-of-sound"_s},
         u"Loop start point is too large for sound"_s},
        {{u"variation"_s, gta3, u"1"_s, u"--range"_s, u"5"_s},
         u"Only GTA2 sounds have a pitch variation range."_s},
        {{u"loop"_s, gta, u"1"_s, u"--start"_s, u"5"_s, u"--end-of-sound"_s},
         u"Only GTA2 and GTA3 sounds have loop points."_s},
        {{u"pitch"_s, gta2, u"4"_s, u"--rate"_s, u"8000"_s},
         u"There is no sound 4 in this bank; its sounds are numbered 1 to 3."_s},
        // Loop points on whole 16-bit samples, and rates a WAV header can hold.
        {{u"loop"_s, gta2, u"1"_s, u"--start"_s, u"1001"_s, u"--end-of-sound"_s},
         u"The loop start must be a multiple of 2 bytes (1,000 or 1,002)."_s},
        {{u"loop"_s, gta3, u"1"_s, u"--start"_s, u"0"_s, u"--end"_s, u"9999"_s},
         u"The loop end must be a multiple of 2 bytes (9,998 or 10,000)."_s},
        {{u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"1073741824"_s},
         u"The sample rate must be at most 1,073,741,823 Hz for a 16-bit mono sound."_s},
        {{u"pitch"_s, gta2, u"1"_s, u"--scale"_s, u"0"_s},
         u"The new sample rate is not valid for sound 1 (Sound 1). Value not changed.\n"
         u"Invalid sample rate"_s},
    };
    for (const auto &c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.message.toStdString();
        // The message has to be all of stderr, so a refusal that also asked a question would fail
        // here.
        EXPECT_EQ(result.err, c.message + u'\n');
    }
    // One comparison after the loop is enough, since a case that wrote to this index would still
    // show.
    EXPECT_EQ(readFileBytes(gta2), before);
}

TEST_F(CliProperties, PerSoundRefusalsLetTheOthersBeWritten) {
    // A range of 12,000 is below the 22,050 Hz of sound 1 but above the 11,025 Hz of sound 2.
    // Sound 1 is written, sound 2 keeps 1,000, and the exit code is still 1 because one sound was
    // refused.
    CliRun result = run({u"variation"_s, gta2, u"2"_s, u"1"_s, u"--range"_s, u"12000"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, u"The new pitch variation range is too large for sound 2 (Sound 2). "
                          u"Value not changed.\n"_s);
    EXPECT_EQ(field(gta2, 0, RecordField::VariationRange), 12000);
    EXPECT_EQ(field(gta2, 1, RecordField::VariationRange), 1000);

    // Start and end are judged one by one for each sound. Sound 1, with 10,000 bytes, takes both.
    // Sound 2, with 8,000, takes the start of 5,000 but not the end of 9,000. Sound 3, with 4,000,
    // is refused at its start and gets one message, not two.
    result = run(
        {u"loop"_s, gta3, u"1"_s, u"2"_s, u"3"_s, u"--start"_s, u"5000"_s, u"--end"_s, u"9000"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(
        result.err,
        u"The new loop end point is too large for sound 2 (Sound 2). Value not changed.\n"
        u"The new loop start point is too large for sound 3 (Sound 3). Value not changed.\n"_s);
    EXPECT_EQ(field(gta3, 0, RecordField::LoopEnd), 9000);
    EXPECT_EQ(field(gta3, 1, RecordField::LoopStart), 5000);
    // The end keeps its old value of -1, which stands for the end of the sound, although the new
    // start was written.
    EXPECT_EQ(field(gta3, 1, RecordField::LoopEnd), -1);
    EXPECT_EQ(field(gta3, 2, RecordField::LoopStart), 0);

    // A start equal to the length is allowed: 4,000 in a sound of 4,000 bytes passes, while 4,001
    // is refused in the test above.
    result = run({u"loop"_s, gta2, u"3"_s, u"--start"_s, u"4000"_s, u"--end-of-sound"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(field(gta2, 2, RecordField::LoopStart), 4000);
}

TEST_F(CliProperties, ARateNotAboveTheVariationRangeIsAskedAbout) {
    const QString question =
        u"The new sample rate of sound 1 (Sound 1) would not be above its pitch variation range: "
        u"the game would play below 0 Hz.\n\nDo you want to change the sample rate anyway?"_s;
    // The rate equals the range of 1,000, the highest rate that still brings up the question.
    // Without --yes it counts as No and the rate stays at 22,050.
    CliRun result = run({u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"1000"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, question + u" [No]\n"_s);
    EXPECT_EQ(field(gta2, 0, RecordField::SampleRate), 22050);

    result = run({u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"1000"_s, u"--yes"_s});
    EXPECT_EQ(result.exitCode, 0);
    // The question is printed even when --yes answers it, followed by the answer taken.
    EXPECT_EQ(result.err, question + u" [Yes]\n"_s);
    EXPECT_EQ(field(gta2, 0, RecordField::SampleRate), 1000);

    // A rate above the range, or a game without ranges, asks nothing.
    for (const QString &sdt : {gta2, gta3}) {
        // 1,001 is the lowest rate above the range, so it marks the other side of the limit.
        result = run({u"pitch"_s, sdt, u"2"_s, u"--rate"_s, u"1001"_s});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    }
}

TEST_F(CliProperties, AReadOnlyBankIsWrittenOnlyWithYes) {
    // Only the index file loses its write permission; the sample file is left as it was.
    QFile::setPermissions(gta2, QFileDevice::ReadOwner);
    const QString question = u"'ste.sdt' is read-only. To continue, it must be made writable."_s +
                             u"\n\nDo you want to make it writable?"_s;
    CliRun result = run({u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"8000"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, question + u" [No]\n"_s);
    EXPECT_EQ(field(gta2, 0, RecordField::SampleRate), 22050);

    result = run({u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"8000"_s, u"--yes"_s});
    EXPECT_EQ(result.exitCode, 0);
    // With --yes the file is made writable and the new rate is written in the same run.
    EXPECT_EQ(result.err, question + u" [Yes]\n"_s);
    EXPECT_EQ(field(gta2, 0, RecordField::SampleRate), 8000);
}

TEST_F(CliProperties, WrongUsageExitsWithTwo) {
    // Among these are a missing rate, a missing sound number, options that exclude each other, an
    // option without its value, and a loop with no end or with two.
    for (const QStringList &wrong : {
             QStringList{u"pitch"_s, gta2, u"1"_s},
             QStringList{u"pitch"_s, gta2, u"--rate"_s, u"8000"_s},
             QStringList{u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"8000"_s, u"--scale"_s, u"5"_s},
             QStringList{u"pitch"_s, gta2, u"1"_s, u"--rate"_s, u"8000"_s, u"--scale-variation"_s},
             QStringList{u"pitch"_s, gta2, u"1"_s, u"--rate"_s},
             QStringList{u"variation"_s, gta2, u"1"_s, u"--scale-variation"_s, u"--scale"_s,
                         u"5"_s},
             QStringList{u"loop"_s, gta2, u"1"_s, u"--start"_s, u"0"_s},
             QStringList{u"loop"_s, gta2, u"1"_s, u"--start"_s, u"0"_s, u"--end"_s, u"5"_s,
                         u"--end-of-sound"_s},
         }) {
        const CliRun result = run(wrong);
        EXPECT_EQ(result.exitCode, 2) << wrong.join(u' ').toStdString();
    }
    const CliRun help = run({u"--help"_s});
    // Only parts of the help are looked for, so its layout and other wording can change freely.
    for (const char *line : {"pitch BANK.sdt N [N ...] --rate HZ", "--scale-variation",
                             "variation BANK.sdt N [N ...] --range HZ", "--end-of-sound"})
        EXPECT_TRUE(help.out.contains(QLatin1StringView(line))) << line;
}

} // namespace
