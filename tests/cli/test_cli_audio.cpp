/*
 * Builds small banks and sound files, runs the command-line program on them and checks how import
 * converts or refuses a sound that does not fit, and what info-audio prints. The results are
 * judged by exit code, by the text on standard output and standard error, and for conversions by
 * the samples that end up in the bank's data file. Exit code 1 marks a request that was refused or
 * failed, and 2 marks wrong usage. Settings are cleared before a test runs, so stored options
 * cannot change its outcome.
 */
#include "support/audio_tools.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/wav_bytes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class CliAudioTest : public testing::Test {
protected:
    void SetUp() override { clearSettings(); }
    BankFolder folder;
};

TEST_F(CliAudioTest, ImportConvertsOnlyWithYesResamplesWithRateAndRefusesWithNoConvert) {
    // ste.sdt: GTA2, sound 1 16-bit mono.
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack({10, 10}));
    // 4410 frames of left 1000 and right 3000. Mixed down by averaging, each becomes one sample of
    // 2000, so the mono sound is 4410 * 2 = 8,820 bytes.
    QByteArray stereo;
    for (int i = 0; i < 4410; ++i)
        stereo += littleEndian(1000, 2) + littleEndian(3000, 2);
    const QString wav = folder.write(
        u"pair.wav"_s, riff(chunk("fmt ", formatBody(1, 2, 44100, 16)) + chunk("data", stereo)));
    // Taken before any import, so that the declined run can be shown to leave the data file as it
    // was.
    const QByteArray raw = readFileBytes(folder.path(u"ste.raw"_s));
    const QString refused = u"File error. Make sure the sound is a 16-bit mono WAV file.\n"
                            u"'pair.wav' is 16-bit, 44,100 Hz, stereo.\n"_s;

    // --no-convert wins over --yes: the import ends with the refusal and the question is not even
    // printed.
    CliRun run = runSondrelCli({u"import"_s, sdt, u"1"_s, wav, u"--no-convert"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.endsWith(refused)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(u"Convert it?"_s));

    // The question goes to standard error and is answered No without --yes.
    run = runSondrelCli({u"import"_s, sdt, u"1"_s, wav});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readFileBytes(folder.path(u"ste.raw"_s)), raw);

    run = runSondrelCli({u"import"_s, sdt, u"1"_s, wav, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"'pair.wav' is 44,100 Hz, stereo, 16-bit. This sound must be "
                                 u"16-bit mono. Convert it?"_s));
    // Cells are split by tabs and the first one is the name, so cells 1 to 2 are size and rate
    // with the tab between them.
    EXPECT_EQ(runSondrelCli({u"list"_s, sdt}).out.split(u'\n')[0].section(u'\t', 1, 2),
              u"8,820 bytes\t44,100 Hz"_s);
    // Averaged, not clipped.
    EXPECT_EQ(samples16(readFileBytes(folder.path(u"ste.raw"_s)).left(8820)),
              std::vector<int16_t>(4410, 2000));

    // 4410 frames at 44,100 Hz last 0.1 s, which is 1102.5 frames or about 2,205 bytes at 11,025
    // Hz. The tolerance of 4 bytes leaves room for two samples of rounding either way.
    run = runSondrelCli({u"import"_s, sdt, u"2"_s, wav, u"--yes"_s, u"--rate"_s, u"11025"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString second = runSondrelCli({u"list"_s, sdt}).out.split(u'\n')[1];
    EXPECT_EQ(second.section(u'\t', 2, 2), u"11,025 Hz"_s);
    // The comma has to go before toInt, which does not accept group separators and would return 0
    // for "2,205".
    EXPECT_NEAR(second.section(u'\t', 1, 1).remove(u',').section(u' ', 0, 0).toInt(), 2205, 4);
}

TEST_F(CliAudioTest, RateAndNoConvertAreImportOptions) {
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack({10}));
    const QString wav = folder.write(u"in.wav"_s, expectedWav(22050, 1, 16, "abcd"));
    // Covers a missing, non-numeric and zero rate, two options that contradict each other, import
    // options given to other commands, and a missing file. The first entry spells out QStringList
    // so that the plain braces after it are taken as the same type.
    for (const QStringList &arguments :
         {QStringList{u"import"_s, sdt, u"1"_s, wav, u"--rate"_s},
          {u"import"_s, sdt, u"1"_s, wav, u"--rate"_s, u"fast"_s},
          {u"import"_s, sdt, u"1"_s, wav, u"--rate"_s, u"0"_s},
          {u"import"_s, sdt, u"1"_s, wav, u"--rate"_s, u"8000"_s, u"--no-convert"_s},
          {u"list"_s, sdt, u"--no-convert"_s},
          {u"info-audio"_s, wav, u"--rate"_s, u"8000"_s},
          {u"info-audio"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_EQ(runSondrelCli(arguments).exitCode, 2);
    }
    const CliRun help = runSondrelCli({u"--help"_s});
    for (const QString &option : {u"info-audio FILE"_s, u"--rate HZ"_s, u"--no-convert"_s})
        EXPECT_TRUE(help.out.contains(option)) << option.toStdString();
}

TEST_F(CliAudioTest, InfoAudioPrintsWhatTheReaderSees) {
    // The data chunk claims 2,147,479,552 bytes but only 1,001 follow. The odd last byte is half a
    // sample, so 1,000 bytes or 500 frames count. Chunk positions include the 8-byte chunk
    // headers: 12 + 8 + 28 = 48 for 'fmt ', then 48 + 8 + 16 = 72 for 'data'.
    const QString streamed =
        folder.write(u"streamed.wav"_s, riff(chunk("JUNK", QByteArray(28, 0)) +
                                             chunk("fmt ", formatBody(1, 1, 22050, 16)) + "data" +
                                             littleEndian(0x7FFFF000, 4) + QByteArray(1001, 's')));
    CliRun run = runSondrelCli({u"info-audio"_s, streamed});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"format: WAV PCM\nrate: 22050\nchannels: 1\nbits: 16\nframes: 500\n"
                       u"riff: at 0, form WAVE\nformat tag: 1\n"
                       u"chunk: 'JUNK' at 12, 28 bytes\nchunk: 'fmt ' at 48, 16 bytes\n"
                       u"chunk: 'data' at 72, 2147479552 bytes, 1000 of them in the file\n"_s);

    const QString flac = folder.path(u"tone.flac"_s);
    // A quarter of a second at 48,000 Hz gives the 12,000 frames expected below.
    runAudioTool(u"sox"_s, {u"-n"_s, u"-r"_s, u"48000"_s, u"-b"_s, u"24"_s, u"-c"_s, u"2"_s, flac,
                            u"synth"_s, u"0.25"_s, u"sine"_s, u"440"_s});
    run = runSondrelCli({u"info-audio"_s, flac});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"format: FLAC PCM\nrate: 48000\nchannels: 2\nbits: 24\nframes: 12000\n"_s);

    // The .wav ending does not help: the content decides, and the failure leaves standard output
    // empty.
    run = runSondrelCli({u"info-audio"_s, folder.write(u"text.wav"_s, "plain text")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(u"Cannot read '"_s)) << run.err.toStdString();
}

} // namespace

} // namespace sondrel
