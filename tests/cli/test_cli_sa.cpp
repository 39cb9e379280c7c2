/*
 * Runs sondrel-cli on a small San Andreas audio folder and checks its exit codes, its exact output
 * and the bytes it writes. SetUp() writes a fresh folder for each test, so a test may damage or
 * change it. samplesOf() works out again the samples the fixture gave a sound and expectedWav()
 * makes a WAV file of them, so that exported files are compared whole. The commands that only read
 * the folder come first; the last test backs the folder up, imports into it and reads the result
 * back with list and export.
 */
#include "common/messages.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/sa_fixture.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sndfile.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Samples k from to to of sound index of bank number, as the fixture wrote them.
QByteArray samplesOf(int number, int index, int64_t from, int64_t to) {
    // Both number and index count from 0, while the program numbers sounds from 1, and to is not
    // included. So samplesOf(0, 1, 10, 30) is the loop of sound 2 of bank 0: 20 samples, 40 bytes.
    QByteArray bytes;
    for (int64_t k = from; k < to; ++k) {
        char sample[2];
        qToLittleEndian(saSampleValue(number, index, k), sample);
        bytes.append(sample, 2);
    }
    return bytes;
}

// Bank 0 in GENRL: two sounds, the second looped from sample 10; bank 1 in FEET: one sound at a
// rate of 0; bank 2 in GENRL: one sound too large for every slot.
class CliSa : public testing::Test {
protected:
    void SetUp() override {
        // A backup folder registered by an earlier run would change which questions the import
        // asks.
        clearSettings();
        // Each bank is the index of its pak among the names, then its sounds: bytes, loop start in
        // samples (-1 for none), rate, and headroom in hundredths of a dB. {60, 10, 11025, -150}
        // is listed as 60 bytes, 11,025 Hz, a loop start of 20 bytes and -1.50 dB. The last list
        // holds the sizes of the slots.
        audio = fixture.write({u"FEET"_s, u"GENRL"_s},
                              {{1, {{100, -1, 22050, 0}, {60, 10, 11025, -150}}},
                               {0, {{20, -1, 0, 0}}},
                               {1, {{3000, -1, 44100, 0}}}},
                              {500, 2000});
    }

    SaFolderFixture fixture;
    QString audio;
    QTemporaryDir out;
};

TEST_F(CliSa, ListsTheFolderAPakOrABankOneLinePerSound) {
    const QString genrl0 = u"GENRL\t0\t1\t100 bytes\t22,050 Hz\tno loop\t0.00 dB\t1\n"
                           u"GENRL\t0\t2\t60 bytes\t11,025 Hz\t20 bytes\t-1.50 dB\t2\n"_s;
    const QString feet1 = u"FEET\t1\t1\t20 bytes\t0 Hz\tno loop\t0.00 dB\t1\n"_s;
    const QString genrl2 = u"GENRL\t2\t1\t3,000 bytes\t44,100 Hz\tno loop\t0.00 dB\t1\n"_s;
    // Pak names match in either case, and a value may follow its option after a space or an equals
    // sign. Both options together must both hold: bank 2 is in GENRL, so with FEET nothing is
    // listed, which is no error.
    const struct {
        QStringList options;
        QString out;
    } cases[] = {
        {{}, genrl0 + feet1 + genrl2},
        {{u"--pak"_s, u"genrl"_s}, genrl0 + genrl2},
        {{u"--bank=1"_s}, feet1},
        {{u"--bank"_s, u"2"_s, u"--pak"_s, u"FEET"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        // The path of BankLkup.dat stands for the folder it belongs to. Rows come in the order of
        // the bank numbers, so FEET's bank 1 stands between the two banks of GENRL.
        for (const QString &path : {audio, fixture.config(u"BankLkup.dat"_s)}) {
            const CliRun run = runSondrelCli(QStringList{u"list"_s, path} + c.options);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(run.out, c.out);
        }
    }
}

TEST_F(CliSa, RefusesBanksPaksAndSoundsThatAreNotThere) {
    const QString lookup = QDir::toNativeSeparators(fixture.config(u"BankLkup.dat"_s));
    // Banks count from 0 and sounds from 1, so bank 3 of three and sound 0 are each just outside
    // the range. The -1 has to arrive as the value of --bank, not as an option of its own.
    const struct {
        QStringList arguments;
        QString err;
    } cases[] = {
        {{u"list"_s, audio, u"--bank"_s, u"3"_s},
         u"There is no bank 3 in '"_s + lookup + u"'; its banks are numbered 0 to 2.\n"_s},
        {{u"list"_s, audio, u"--bank"_s, u"-1"_s},
         u"There is no bank -1 in '"_s + lookup + u"'; its banks are numbered 0 to 2.\n"_s},
        {{u"list"_s, audio, u"--pak"_s, u"SCRIPT"_s},
         u"There is no pak 'SCRIPT' in '"_s +
             QDir::toNativeSeparators(fixture.config(u"PakFiles.dat"_s)) +
             u"'; it names FEET, GENRL.\n"_s},
        {{u"export"_s, audio, u"0"_s, u"3"_s, out.filePath(u"x.wav"_s)},
         u"There is no sound 3 in bank 0; its sounds are numbered 1 to 2.\n"_s},
        {{u"export"_s, audio, u"0"_s, u"0"_s, out.filePath(u"x.wav"_s)},
         u"There is no sound 0 in bank 0; its sounds are numbered 1 to 2.\n"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = runSondrelCli(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The two refused exports must not leave an empty file behind either.
    EXPECT_FALSE(QFile::exists(out.filePath(u"x.wav"_s)));
}

TEST_F(CliSa, ABrokenFolderIsRefusedByEveryCommandWithTheFileAndWhatIsWrong) {
    // Three banks take 3 x 12 = 36 bytes, so 35 cuts the last record short by one byte.
    QFile::resize(fixture.config(u"BankLkup.dat"_s), 35);
    const QString message = cannotReadMessage(fixture.config(u"BankLkup.dat"_s)) +
                            u": it is 35 bytes long, not a whole number of 12-byte records.\n"_s;
    for (const QStringList &arguments :
         {QStringList{u"list"_s, audio},
          {u"check"_s, audio},
          {u"export"_s, audio, u"0"_s, u"1"_s, out.filePath(u"x.wav"_s)},
          {u"export-all"_s, audio, out.path(), u"--bank=0"_s}}) {
        SCOPED_TRACE(arguments.front().toStdString());
        const CliRun run = runSondrelCli(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, message);
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The exports must fail before they create anything in the target folder.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(CliSa, ChecksEveryBankAndFailsWhenTheGameWouldBreak) {
    CliRun run = runSondrelCli({u"check"_s, audio});
    EXPECT_EQ(run.exitCode, 1);
    // Slots count from 0, so of 500 and 2,000 bytes the largest is slot 1, and bank 2 exceeds it
    // by 3,000 - 2,000 = 1,000 bytes. Every problem is told, not just the first, and any problem
    // makes the exit code 1.
    EXPECT_EQ(run.out,
              u"Sound 1 of bank 1's sample rate is 0 Hz: the game divides by it.\n"
              u"Bank 2 ('GENRL') is 3,000 bytes, 1,000 bytes larger than the largest slot of "
              u"'BankSlot.dat', slot 1 of 2,000 bytes: no slot holds it, and the game overwrites "
              u"the slots after the one it loads it into.\n"
              u"2 problems found.\n"_s);

    // A second fixture has a folder of its own, so the faulty banks above play no part in this
    // check.
    SaFolderFixture good;
    run = runSondrelCli({u"check"_s, good.write({u"GENRL"_s}, {{0, {{100}}}})});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, u"No problems found.\n"_s);
}

TEST_F(CliSa, ExportsASoundWholeWithItsLoopOrItsLoopSection) {
    const QString whole = out.filePath(u"whole.wav"_s);
    const QString section = out.filePath(u"section.wav"_s);
    const QString smpl = out.filePath(u"smpl.wav"_s);
    for (const QStringList &arguments : {QStringList{u"export"_s, audio, u"0"_s, u"2"_s, whole},
                                         {u"export"_s, audio, u"0"_s, u"2"_s, section, u"--loop"_s},
                                         {u"export"_s, audio, u"0"_s, u"2"_s, smpl, u"--smpl"_s}}) {
        const CliRun run = runSondrelCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    // The sound's 60 bytes are 30 samples. With --loop only the 20 from its loop start at sample
    // 10 are written.
    EXPECT_EQ(readFileBytes(whole), expectedWav(11025, 1, 16, samplesOf(0, 1, 0, 30)));
    EXPECT_EQ(readFileBytes(section), expectedWav(11025, 1, 16, samplesOf(0, 1, 10, 30)));

    // A sample editor's library reads the loop from the sound's loop start to its end.
    SF_INFO info{};
    // libsndfile wants info zeroed before it opens a WAV file for reading, and fills it in from
    // the header.
    SNDFILE *sound = sf_open(QFile::encodeName(smpl).constData(), SFM_READ, &info);
    ASSERT_NE(sound, nullptr);
    SF_INSTRUMENT instrument{};
    // SF_TRUE means the file carries instrument data, which for a WAV file comes from its smpl
    // chunk.
    EXPECT_EQ(sf_command(sound, SFC_GET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
    sf_close(sound);
    EXPECT_EQ(info.frames, 30);
    // Without a loop, loops[0] would hold nothing worth comparing, so the test ends here.
    ASSERT_EQ(instrument.loop_count, 1);
    EXPECT_EQ(instrument.loops[0].start, 10u);
    // The end is one past the last sample: the 30 frames are numbered 0 to 29.
    EXPECT_EQ(instrument.loops[0].end, 30u);
}

TEST_F(CliSa, ExportsABankOrEveryBankOfAPakWithTheirManifests) {
    CliRun run = runSondrelCli({u"export-all"_s, audio, out.path(), u"--bank"_s, u"0"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files),
              (QStringList{u"001.wav"_s, u"002.wav"_s, u"sounds.csv"_s}));
    EXPECT_EQ(readFileBytes(out.filePath(u"001.wav"_s)),
              expectedWav(22050, 1, 16, samplesOf(0, 0, 0, 50)));
    EXPECT_EQ(readFileBytes(out.filePath(u"sounds.csv"_s)),
              "\xEF\xBB\xBFIndex,File,Sample Rate,Loop Start,Headroom,Bits,Channels\r\n"
              "1,001.wav,22050,,0.00,16,1\r\n"
              "2,002.wav,11025,20,-1.50,16,1\r\n");

    // Files already there are replaced only after the question.
    run = runSondrelCli({u"export-all"_s, audio, out.path(), u"--bank=0"_s});
    EXPECT_EQ(run.exitCode, 1);
    // The three are the two WAV files and sounds.csv.
    EXPECT_TRUE(run.err.contains(u"already holds 3 files of this export"_s));

    QTemporaryDir pak;
    run = runSondrelCli({u"export-all"_s, audio, pak.path(), u"--pak"_s, u"GENRL"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each bank gets a folder named by its number in three digits. There is no Bank 001, since
    // bank 1 belongs to FEET.
    EXPECT_EQ(QDir(pak.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{u"Bank 000"_s, u"Bank 002"_s}));
    EXPECT_EQ(readFileBytes(pak.filePath(u"Bank 002/001.wav"_s)),
              expectedWav(44100, 1, 16, samplesOf(2, 0, 0, 1500)));

    run = runSondrelCli({u"export-all"_s, audio, pak.path()});
    // A wrong command line gives 2, unlike the 1 of a command that was understood but refused or
    // declined.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(u"Missing option --pak or --bank."_s)) << run.err.toStdString();
}

TEST_F(CliSa, ImportsASoundOfTheSameLengthAfterTheQuestion) {
    const QString wav = out.filePath(u"new.wav"_s);
    // 60 bytes is the length sound 2 has already.
    const QByteArray samples(60, 'z');
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(expectedWav(16000, 1, 16, samples));
    file.close();
    const QByteArray pakBefore = readFileBytes(fixture.pak(u"GENRL"_s));
    const QStringList import = {u"import"_s, audio, u"0"_s, u"2"_s, wav};
    // With a backup the question is the import's own.
    ASSERT_EQ(runSondrelCli({u"backup"_s, u"sa"_s, audio, out.filePath(u"Backup"_s)}).exitCode, 0);

    // Without --yes the question is answered No, which gives exit code 1 and must leave the pak as
    // it was.
    CliRun run = runSondrelCli(import);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.startsWith(u"Are you sure you want to replace 'sound 2 of bank 0' with '"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFileBytes(fixture.pak(u"GENRL"_s)), pakBefore);

    run = runSondrelCli(import + QStringList{u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = runSondrelCli({u"list"_s, audio, u"--bank=0"_s});
    // The rate now comes from the WAV file, while the loop start and the headroom stay those of
    // the sound replaced.
    EXPECT_EQ(run.out, u"GENRL\t0\t1\t100 bytes\t22,050 Hz\tno loop\t0.00 dB\t1\n"
                       u"GENRL\t0\t2\t60 bytes\t16,000 Hz\t20 bytes\t-1.50 dB\t2\n"_s);
    const QString exported = out.filePath(u"back.wav"_s);
    ASSERT_EQ(runSondrelCli({u"export"_s, audio, u"0"_s, u"2"_s, exported}).exitCode, 0);
    EXPECT_EQ(readFileBytes(exported), expectedWav(16000, 1, 16, samples));

    // A file of another format changes nothing unless it may be converted.
    const QByteArray pakAfter = readFileBytes(fixture.pak(u"GENRL"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same bytes as before, but with two channels, so only the format can be the reason for
    // the refusal.
    file.write(expectedWav(16000, 2, 16, samples));
    file.close();
    run = runSondrelCli(import + QStringList{u"--yes"_s, u"--no-convert"_s});
    EXPECT_EQ(run.exitCode, 1);
    // The question that --yes answered is printed ahead of the error, hence the look at the end
    // alone.
    EXPECT_TRUE(run.err.endsWith(u"File error. Make sure the sound is a 16-bit mono WAV file.\n"
                                 u"'new.wav' is 16-bit, 16,000 Hz, stereo.\n"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFileBytes(fixture.pak(u"GENRL"_s)), pakAfter);

    // One of another length takes the bank with it to the end of its pak.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(expectedWav(8000, 1, 16, QByteArray(1000, 'y')));
    file.close();
    run = runSondrelCli(import + QStringList{u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = runSondrelCli({u"list"_s, audio, u"--bank=0"_s});
    // Sound 1 must read as before although its bank was moved, and the loop start of 20 bytes
    // still lies within the longer sound 2.
    EXPECT_EQ(run.out, u"GENRL\t0\t1\t100 bytes\t22,050 Hz\tno loop\t0.00 dB\t1\n"
                       u"GENRL\t0\t2\t1,000 bytes\t8,000 Hz\t20 bytes\t-1.50 dB\t2\n"_s);
}

} // namespace

} // namespace sondrel
