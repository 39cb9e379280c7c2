/*
 * These tests hand WAV bytes built in memory to ImportWavFile and confirmAndImport, with a sound
 * bank written to a folder as the target. Each WavImport test calls open() first, which builds the
 * bank, starts a new session and keeps the raw file's bytes as the picture from before the import.
 * Afterwards the tests compare the raw file on disk, the fields of the bank's record and the
 * questions and messages that the prompter recorded. The final test needs no bank: it checks how
 * CleanFileName rewrites characters.
 */
#include "edit/wav_import.h"

#include "bank/record_fields.h"
#include "common/messages.h"
#include "edit/clean_file_name.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/result_kind.h"
#include "support/scripted_prompter.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Banks and WAV files live in separate folders, so a sound written for import cannot overwrite a
// file of the bank under test.
class WavImport : public testing::Test {
protected:
    void open(const QString &name, const std::vector<TestRecord> &records) {
        // Several tests call open() once per table row, so the session is replaced to keep one
        // row's changes from reaching the next row's bank.
        session = ChangeSession();
        bank = openBankOrFail(banks.writeBank(name, records), banks.folder());
        // With a backup base set, the missing-backup warning stays away and the question counts
        // hold; WarnsAboutMissingBackupsBeforeConverting clears it again.
        session.BankBackupBase = u"backup"_s;
        raw = readFileBytes(bank.rawPath);
    }
    // Reads the record in memory, which the import must update along with the raw file. The value
    // counts bytes, not samples.
    int32_t length(int index) const {
        return readField(bank.records[index], bank.kind, RecordField::Length);
    }

    BankFolder banks;
    BankFolder wavs;
    SoundBank bank;
    ChangeSession session;
    RecordingPrompter prompter;
    QByteArray raw;
};

TEST_F(WavImport, AcceptsPcmOfTheSoundsFormatAsksAboutOtherAudioAndRefusesTheRest) {
    const QByteArray pcm(1000, 'p');
    const QByteArray fmt16 = chunk("fmt ", formatBody(1, 1, 32000, 16));
    const QByteArray data = chunk("data", pcm);
    enum Outcome { Accepted, Asked, Refused };
    // The rows pin down how tolerant the reader is. A RIFF header may start 4, 8 or 12 bytes into
    // the file, but not 2. An odd-sized chunk is accepted with or without its pad byte. A data
    // chunk that claims 5000 bytes when 1000 follow yields those 1000. expectedLength is in bytes
    // and is compared for accepted rows only.
    const struct {
        const char *name;
        QByteArray file;
        Outcome outcome;
        int expectedLength;
    } cases[] = {
        {"plain", riff(fmt16 + data), Accepted, 1000},
        {"list and fact between",
         riff(fmt16 + chunk("LIST", "INFOabc") + chunk("fact", "1234") + data), Accepted, 1000},
        {"odd chunk without pad", riff(fmt16 + chunk("junk", "abc") + data), Accepted, 1000},
        {"longer format chunk", riff(chunk("fmt ", formatBody(1, 1, 32000, 16) + "\0\0"_ba) + data),
         Accepted, 1000},
        {"4 bytes before", "abcd" + riff(fmt16 + data), Accepted, 1000},
        {"8 bytes before", "abcdefgh" + riff(fmt16 + data), Accepted, 1000},
        {"12 bytes before", "abcdefghijkl" + riff(fmt16 + data), Accepted, 1000},
        {"other form type", riff(fmt16 + data, "AVI "), Accepted, 1000},
        {"empty data", riff(fmt16 + chunk("data", {})), Accepted, 0},
        {"bytes after the data", riff(fmt16 + data) + "tail", Accepted, 1000},
        {"chunk before fmt", riff(chunk("LIST", "x") + "\0"_ba + fmt16 + data), Accepted, 1000},
        {"data longer than the file", riff(fmt16 + "data" + littleEndian(5000, 4) + pcm), Accepted,
         1000},
        {"stereo", riff(chunk("fmt ", formatBody(1, 2, 32000, 16)) + data), Asked, 0},
        {"8-bit", riff(chunk("fmt ", formatBody(1, 1, 32000, 8)) + data), Asked, 0},
        {"2 bytes before", "ab" + riff(fmt16 + data), Refused, 0},
        {"extensible cut short", riff(chunk("fmt ", formatBody(0xFFFE, 1, 32000, 16)) + data),
         Refused, 0},
        {"no data chunk", riff(fmt16 + chunk("LIST", "x")), Refused, 0},
        {"short format chunk", riff(chunk("fmt ", formatBody(1, 1, 32000, 16).left(12)) + data),
         Refused, 0},
        {"not a WAV", "This is plain text, not a sound.", Refused, 0},
        {"empty", {}, Refused, 0},
    };
    const QString needed = u"File error. Make sure the sound is a 16-bit mono WAV file."_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(u"ste.sdt"_s, backToBack({100, 200}));
        // A new prompter drops the previous row's questions and messages. It has no scripted
        // answers, so the rows that ask end without a conversion and are checked as failures
        // below.
        prompter = RecordingPrompter();
        const QString path = wavs.write(u"sound.any"_s, c.file);
        const Result result =
            prompter.shown(ImportWavFile(bank, session, prompter, path, 0)).result();
        // Holds for success and failure alike: each busy state that the import enters must be left
        // again, or the window would stay busy.
        EXPECT_EQ(prompter.busyDepth, 0);
        EXPECT_EQ(prompter.questions.size(), c.outcome == Asked ? 1u : 0u);
        if (c.outcome == Accepted) {
            EXPECT_TRUE(result.ok());
            EXPECT_TRUE(prompter.messages.empty());
            EXPECT_EQ(length(0), c.expectedLength);
            EXPECT_EQ(readField(bank.records[0], bank.kind, RecordField::SampleRate), 32000);
            // Sound 0 held the first 100 bytes, so the new samples must stand in their place with
            // the second sound's bytes moved up behind them. For 1000 imported bytes the second
            // sound starts at 1000, for the empty data chunk at 0.
            EXPECT_EQ(readFileBytes(bank.rawPath), pcm.left(c.expectedLength) + raw.mid(100));
            continue;
        }
        EXPECT_EQ(failureOf(result), FailureKind::Invalid);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);
        // Audio that was refused says what it is under the format it needs.
        const QStringList lines = prompter.messages[0].second.split(lineBreak());
        EXPECT_EQ(lines.first(), needed);
        // Audio that could have been converted gets a second line that describes it. A file that
        // is refused outright gets the format line alone.
        EXPECT_EQ(lines.size(), c.outcome == Asked ? 2 : 1);
        // A refusal must leave both sides as they were, the raw file and the record, since the two
        // describe the same bytes.
        EXPECT_EQ(readFileBytes(bank.rawPath), raw);
        EXPECT_EQ(length(0), 100);
    }
}

TEST_F(WavImport, WarnsAboutMissingBackupsBeforeConverting) {
    open(u"ste.sdt"_s, backToBack({100}));
    session.BankBackupBase.clear();
    const QString stereo = wavs.write(
        u"stereo.wav"_s, riff(chunk("fmt ", formatBody(1, 2, 22050, 16)) + chunk("data", "abcd")));
    // The answers are used in order: Yes to the conversion, then Cancel to the backup warning.
    // Cancelling there must stop the import although the conversion was agreed to.
    prompter.answers = {Answer::Yes, Answer::Cancel};
    EXPECT_EQ(failureOf(prompter.shown(ImportWavFile(bank, session, prompter, stereo, 0))),
              FailureKind::Cancelled);
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_TRUE(prompter.questions[0].text.endsWith(u"Convert it?"_s));
    EXPECT_TRUE(prompter.questions[1].text.startsWith(u"WARNING! The backups"_s));
    // The warning has to come up outside the busy state, because it waits for the user.
    EXPECT_FALSE(prompter.questions[1].whileBusy);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(readFileBytes(bank.rawPath), raw);
    // The cancelled import must not leave its temporary files in the system's temp folder.
    EXPECT_TRUE(QDir::temp().entryList({u"~Sondrel-import-*"_s}).isEmpty());

    // Accepted once, it is not shown again by the engine.
    prompter = RecordingPrompter();
    prompter.answers = {Answer::Yes, Answer::Ok};
    EXPECT_TRUE(prompter.shown(ImportWavFile(bank, session, prompter, stereo, 0)).ok());
    EXPECT_EQ(prompter.questions.size(), 2u);
    // The four data bytes are one stereo frame of two 16-bit samples. Converted to mono, one
    // sample remains, so the length is 2.
    EXPECT_EQ(length(0), 2);
}

TEST_F(WavImport, RefusesMissingFilesFoldersDevicesAndPipes) {
    open(u"ste.sdt"_s, backToBack({100}));
    const QString fifo = wavs.path(u"fifo.wav"_s);
    // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never
    // reaches an end. An import that simply opened and read these paths would hang here instead of
    // failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {wavs.path(u"missing.wav"_s), wavs.folder(), fifo, u"/dev/zero"_s}) {
        prompter.messages.clear();
        EXPECT_EQ(failureOf(prompter.shown(ImportWavFile(bank, session, prompter, path, 0))),
                  FailureKind::Invalid);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].second.startsWith(u"File error. Make sure"_s));
    }
    EXPECT_EQ(readFileBytes(bank.rawPath), raw);
}

TEST_F(WavImport, ChecksEachSoundsOwnFormat) {
    // Rewrites the same file for each row. Its 40 data bytes divide evenly into frames of 1, 2 and
    // 4 bytes, so rounding plays no part in this test.
    const auto wav = [&](int channels, int bits) {
        return wavs.write(u"w.wav"_s, riff(chunk("fmt ", formatBody(1, channels, 11025, bits)) +
                                           chunk("data", QByteArray(40, 'd'))));
    };
    // The required format depends on the bank's name and the sound's index. In level000.sdt index
    // 2 needs stereo and index 3 mono; in ste.sdt index 69 takes 8-bit and index 68 needs 16-bit.
    const struct {
        const char *bank;
        int sounds, index, channels, bits;
        bool accepted;
        const char *needs;
    } cases[] = {
        {"level000.sdt", 4, 2, 2, 16, true, ""},
        {"level000.sdt", 4, 2, 1, 16, false, "16-bit stereo"},
        {"level000.sdt", 4, 3, 1, 16, true, ""},
        {"level001.sdt", 1, 0, 2, 8, false, "8-bit mono"},
        {"level001.sdt", 1, 0, 1, 8, true, ""},
        {"ste.sdt", 70, 69, 1, 8, true, ""},
        {"ste.sdt", 70, 68, 1, 8, false, "16-bit mono"},
        {"sfx.sdt", 1, 0, 1, 16, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " " + std::to_string(c.index));
        // The parentheses matter: they make c.sounds entries of 4 bytes each, where braces would
        // make a list of just two numbers.
        open(QString::fromLatin1(c.bank), backToBack(std::vector<int32_t>(c.sounds, 4)));
        prompter.messages.clear();
        const Result result =
            prompter.shown(ImportWavFile(bank, session, prompter, wav(c.channels, c.bits), c.index))
                .result();
        EXPECT_EQ(result.ok(), c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].second.split(lineBreak()).first(),
                      u"File error. Make sure the sound is a "_s + QString::fromLatin1(c.needs) +
                          u" WAV file."_s);
        }
    }
}

TEST_F(WavImport, TakesWholeSampleFramesOnly) {
    // The expected size is the data size rounded down to a multiple of channels * bits / 8. Ten
    // bytes of 16-bit stereo have 4-byte frames, so 8 are taken and 2 dropped.
    const struct {
        const char *bank;
        int index, channels, bits, bytes, taken;
    } cases[] = {
        {"ste.sdt", 0, 1, 16, 7, 6},       // the odd byte of 16-bit samples
        {"level000.sdt", 0, 2, 16, 10, 8}, // half a stereo frame
        {"level000.sdt", 3, 1, 16, 9, 8},
        {"level001.sdt", 0, 1, 8, 7, 7}, // 8-bit mono: every byte is a frame
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " " + std::to_string(c.bytes));
        open(QString::fromLatin1(c.bank), backToBack({4, 4, 4, 4}));
        const QByteArray samples(c.bytes, 's');
        const QString path =
            wavs.write(u"odd.wav"_s, riff(chunk("fmt ", formatBody(1, c.channels, 11025, c.bits)) +
                                          chunk("data", samples)));
        ASSERT_TRUE(prompter.shown(ImportWavFile(bank, session, prompter, path, c.index)));
        EXPECT_EQ(length(c.index), c.taken);
        // Each sound starts out 4 bytes long, so the sound at an index begins at index * 4; index
        // 3 begins at byte 12.
        EXPECT_EQ(readFileBytes(bank.rawPath).mid(c.index * 4, c.taken), samples.left(c.taken));
    }
}

TEST_F(WavImport, AsksBeforeReplacing) {
    open(u"ste.sdt"_s, backToBack({100}));
    const QString path = wavs.write(
        u"w.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 8000, 16)) + chunk("data", "abcd")));
    // No answer is scripted yet, and an unanswered question must count as a cancel, not as
    // consent.
    EXPECT_EQ(failureOf(prompter.shown(confirmAndImport(bank, session, prompter, path, 0))),
              FailureKind::Cancelled);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure you want to replace 'Sound 1' with '"_s +
                                              QDir::toNativeSeparators(path) + u"'?"_s);
    EXPECT_EQ(readFileBytes(bank.rawPath), raw);
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(prompter.shown(confirmAndImport(bank, session, prompter, path, 0)).ok());
    // The bank holds a single sound, so its 100 old bytes are gone and the raw file is exactly the
    // 4 new ones.
    EXPECT_EQ(readFileBytes(bank.rawPath), "abcd");
}

// A question mark becomes a dot, a double quote an apostrophe, and the other forbidden characters
// a hyphen. Blanks at the ends and accented letters stay, so the result is not trimmed.
TEST(CleanFileNameTest, ReplacesWhatFileNamesCannotHold) {
    EXPECT_EQ(CleanFileName(u"Door: open?"_s), u"Door- open."_s);
    EXPECT_EQ(CleanFileName(u"say \"hi\""_s), u"say 'hi'"_s);
    EXPECT_EQ(CleanFileName(u"a\\b/c*d<e>f|g"_s), u"a-b-c-d-e-f-g"_s);
    EXPECT_EQ(CleanFileName(u" Caf\u00E9 "_s), u" Caf\u00E9 "_s);
    EXPECT_EQ(CleanFileName(QString()), QString());
}

} // namespace

} // namespace sondrel
