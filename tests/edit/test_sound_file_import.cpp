/*
 * Checks how a sound file becomes samples for one sound of a bank: taken as it stands, converted
 * after a question, resampled to a requested rate, or refused with a message. Input files are made
 * with sox, ffmpeg or hand-built bytes in the fixture's folder, then passed to read(), which runs
 * readSoundFile with the fixture's prompter giving the answers and recording what is shown.
 * Answers must be set before the read. The prompter keeps its record from one read to the next, so
 * it is replaced before a further read whose questions or messages are counted.
 */
#include "edit/sound_file_import.h"

#include "bank/record_fields.h"
#include "common/messages.h"
#include "support/audio_tools.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/scripted_prompter.h"
#include "support/wav_bytes.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// ste.sdt is a GTA2 bank: its first sound is 16-bit mono, sound 70 (index 69) 8-bit mono.
class SoundFileImport : public testing::Test {
protected:
    SoundFileImport() {
        // Eighty sounds, so that index 69, the 8-bit one, exists.
        std::vector<int32_t> lengths(80, 10);
        bank = openBankOrFail(folder.writeBank(u"ste.sdt"_s, backToBack(lengths)), folder.folder());
    }

    ResultOf<ImportedSamples> read(const QString &path, int index = 0,
                                   const ImportRequest &request = {}) {
        BusyPointer busy(prompter);
        // Held in a member so that the file stays open after the return, when dataOf may still
        // read through the result's device. The next call replaces it, so take the bytes of one
        // result before reading another file.
        file = std::make_unique<QFile>(path);
        file->open(QIODevice::ReadOnly);
        auto samples =
            prompter.shown(readSoundFile(importTargetOf(bank, index), *file,
                                         QFileInfo(path).fileName(), request, prompter, busy));
        // Ended by hand because the destructor would run only after the depth is checked.
        busy.end();
        EXPECT_EQ(prompter.busyDepth, 0);
        return samples;
    }
    // Reads from where the device stands and moves it on, so it gives the samples once per result.
    static QByteArray dataOf(ImportedSamples &samples) {
        return samples.device->read(samples.length);
    }
    // The output path goes last on the command line, where ffmpeg expects it.
    QString tool(const QString &name, const QString &program, const QStringList &arguments) {
        runAudioTool(program, arguments + QStringList{folder.path(name)});
        return folder.path(name);
    }
    // A 440 Hz tone half a second long.
    QString soxTone(const QString &name, const QStringList &format, int rate = 22050) {
        QString path = folder.path(name);
        // Options between -n, the empty input, and the path describe the output file, so format
        // sets what is written.
        runAudioTool(u"sox"_s, QStringList{u"-n"_s, u"-r"_s, QString::number(rate)} + format +
                                   QStringList{path, u"synth"_s, u"0.5"_s, u"sine"_s, u"440"_s});
        return path;
    }

    // Declared before file and so destroyed after it: the open file is closed before its folder
    // goes.
    BankFolder folder;
    SoundBank bank;
    std::unique_ptr<QFile> file;
    RecordingPrompter prompter;
};

TEST_F(SoundFileImport, TakesFittingWavsAsTheyStandAndAsksBeforeConvertingTheRest) {
    const QByteArray pcm = bytes16(tone(440, 32000, 16000));
    const struct {
        const char *name;
        QString file;
        int index;
        bool asked;
        // In bytes. Half a second of 16-bit mono at 22,050 Hz is 11,025 samples of 2 bytes, 22,050
        // bytes, which is why length equals rate in every row but the one for the 8-bit sound,
        // where 16,000 samples take 16,000 bytes.
        qint64 length; // after a Yes; 0 when refused
        int rate;
    } cases[] = {
        {"PCM of the sound's format", folder.write(u"plain.wav"_s, expectedWav(32000, 1, 16, pcm)),
         0, false, pcm.size(), 32000},
        {"ffmpeg extensible mono",
         tool(u"ext.wav"_s, u"ffmpeg"_s,
              {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
               u"sine=frequency=440:duration=0.5:sample_rate=96000"_s, u"-c:a"_s, u"pcm_s16le"_s}),
         0, false, 96000, 96000},
        {"FLAC of the sound's format", soxTone(u"tone.flac"_s, {u"-b"_s, u"16"_s}), 0, false, 22050,
         22050},
        {"stereo", soxTone(u"stereo.wav"_s, {u"-b"_s, u"16"_s, u"-c"_s, u"2"_s}), 0, true, 22050,
         22050},
        {"24-bit", soxTone(u"24.wav"_s, {u"-b"_s, u"24"_s}), 0, true, 22050, 22050},
        {"float 48 kHz", soxTone(u"float.wav"_s, {u"-e"_s, u"float"_s, u"-b"_s, u"32"_s}, 48000), 0,
         true, 48000, 48000},
        {"16-bit onto an 8-bit sound",
         folder.write(u"sixteen.wav"_s, expectedWav(32000, 1, 16, pcm)), 69, true, pcm.size() / 2,
         32000},
        {"8-bit onto a 16-bit sound", soxTone(u"eight.wav"_s, {u"-b"_s, u"8"_s}), 0, true, 22050,
         22050},
        {"Ogg Vorbis", soxTone(u"tone.ogg"_s, {}, 44100), 0, true, 44100, 44100},
    };
    for (const auto &c : cases) {
        // Files that fit are run with both answers too: a waiting No must change nothing when no
        // question is asked.
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(std::string(c.name) + (answer == Answer::Yes ? " yes" : " no"));
            prompter = RecordingPrompter();
            prompter.answers = {answer};
            auto samples = read(c.file, c.index);
            ASSERT_EQ(prompter.questions.size(), c.asked ? 1u : 0u);
            // A declined conversion fails with one message of two lines, the format needed and
            // what the file is.
            if (c.asked && answer == Answer::No) {
                ASSERT_FALSE(samples.ok());
                ASSERT_EQ(prompter.messages.size(), 1u);
                EXPECT_EQ(prompter.messages[0].second.split(lineBreak()).size(), 2);
                continue;
            }
            ASSERT_TRUE(samples.ok());
            EXPECT_TRUE(prompter.messages.empty());
            // Allows a thousandth of the length plus one byte, about 23 bytes for 22,050. The byte
            // comparison below holds plain.wav to its exact content.
            EXPECT_NEAR(double(samples->length), double(c.length), c.length / 1000.0 + 1);
            EXPECT_EQ(*BytesToLong(samples->rateField), c.rate);
            if (!c.asked && c.file.endsWith(u"plain.wav")) {
                EXPECT_EQ(dataOf(*samples), pcm);
            }
        }
    }
}

TEST_F(SoundFileImport, SaysWhatTheRefusedFileIs) {
    prompter.answers = {Answer::No};
    const QString stereo = soxTone(u"stereo.wav"_s, {u"-b"_s, u"16"_s, u"-c"_s, u"2"_s});
    EXPECT_FALSE(read(stereo).ok());
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, u"'stereo.wav' is 22,050 Hz, stereo, 16-bit. This sound "
                                          u"must be 16-bit mono. Convert it?"_s);
    EXPECT_EQ(prompter.questions[0].icon, MessageIcon::Question);
    // read() starts a busy pointer before the import, so this checks that it is lifted while the
    // question is up.
    EXPECT_FALSE(prompter.questions[0].whileBusy);
    const QString format = u"File error. Make sure the sound is a 16-bit mono WAV file."_s;
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second,
              format + lineBreak() + u"'stereo.wav' is 16-bit, 22,050 Hz, stereo."_s);

    // Refused without a question.
    prompter = RecordingPrompter();
    const QString flt =
        soxTone(u"x.wav"_s, {u"-e"_s, u"float"_s, u"-b"_s, u"32"_s, u"-c"_s, u"2"_s}, 48000);
    // The second member, false, turns the question off, so a file that would need converting goes
    // straight to the refusal.
    EXPECT_FALSE(read(flt, 0, {std::nullopt, false}).ok());
    EXPECT_TRUE(prompter.questions.empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second,
              format + lineBreak() + u"'x.wav' is 32-bit float, 48,000 Hz, stereo."_s);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);

    // A damaged file says why it cannot be read.
    prompter = RecordingPrompter();
    QByteArray damaged = readFileBytes(soxTone(u"damaged.flac"_s, {u"-b"_s, u"16"_s}));
    ASSERT_GT(damaged.size(), 4000);
    // Spoils the middle and leaves the header whole, so the message can still name the format
    // before it says why reading failed. The size check above keeps these writes inside the array.
    for (int i = 2000; i < 3000; ++i)
        damaged[i] = char(0x5A);
    EXPECT_FALSE(read(folder.write(u"damaged.flac"_s, damaged)).ok());
    ASSERT_EQ(prompter.messages.size(), 1u);
    const QStringList lines = prompter.messages[0].second.split(lineBreak());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], u"'damaged.flac' is 16-bit FLAC, 22,050 Hz, mono."_s);
    EXPECT_TRUE(lines[2].startsWith(u"It cannot be read: "_s));

    // So does a file named as another sound format that is none.
    prompter = RecordingPrompter();
    EXPECT_FALSE(read(folder.write(u"noise.mp3"_s, QByteArray(3000, '\x12'))).ok());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(format + lineBreak() +
                                                       u"'noise.mp3' cannot be read: "_s));

    // What is no sound gets the first line alone.
    prompter = RecordingPrompter();
    EXPECT_FALSE(read(folder.write(u"text.wav"_s, "plain text")).ok());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, format);
}

TEST_F(SoundFileImport, ResamplesToTheRateAskedFor) {
    const QString fits =
        folder.write(u"fits.wav"_s, expectedWav(44100, 1, 16, bytes16(tone(1000, 44100, 44100))));
    // The file already has the sound's format and differs only in rate, so the requested rate is
    // applied without a question.
    auto samples = read(fits, 0, {22050, true});
    ASSERT_TRUE(samples.ok());
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(*BytesToLong(samples->rateField), 22050);
    const auto resampled = samples16(dataOf(*samples));
    EXPECT_NEAR(double(resampled.size()), 22050, 2);
    // Guards against a changed rate field over unchanged samples: those would measure 500 Hz when
    // played at 22,050.
    EXPECT_NEAR(measuredFrequency(resampled, 22050), 1000, 2);

    // A rate the resampler cannot reach is refused.
    prompter = RecordingPrompter();
    EXPECT_FALSE(read(fits, 0, {5, true}).ok());
    EXPECT_EQ(prompter.messages.size(), 1u);

    // The rate chosen in answer to the question.
    struct ChoosingPrompter : RecordingPrompter {
        // Keeps the question for the checks below and answers with the sound's own rate, 22,050,
        // instead of the file's 44,100.
        ConvertAnswer askConvert(const ConvertQuestion &question) override {
            asked = question;
            return {Answer::Yes, question.soundRate};
        }
        ConvertQuestion asked;
    } chooser;
    const QString stereo = soxTone(u"stereo.wav"_s, {u"-b"_s, u"16"_s, u"-c"_s, u"2"_s}, 44100);
    // Calls readSoundFile directly because read() is tied to the fixture's prompter; the busy
    // pointer and the question must both go to chooser.
    BusyPointer busy(chooser);
    QFile stereoFile(stereo);
    ASSERT_TRUE(stereoFile.open(QIODevice::ReadOnly));
    auto chosen = prompter.shown(
        readSoundFile(importTargetOf(bank, 0), stereoFile, u"stereo.wav"_s, {}, chooser, busy));
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chooser.asked.soundRate, 22050);
    EXPECT_EQ(chooser.asked.fileRate, 44100);
    EXPECT_EQ(*BytesToLong(chosen->rateField), 22050);
    // Bytes here, not samples as above: 11,025 samples of 2 bytes, give or take one sample. Kept
    // at the file's rate it would be 44,100.
    EXPECT_NEAR(double(chosen->length), 22050, 2);
}

TEST_F(SoundFileImport, RefusesASoundTooLongForABankBeforeReadingIt) {
    // The header describes 16-bit mono, which the sound accepts, so the length is what is left to
    // refuse. Its data chunk claims 4,294,967,295 bytes, and the file is stretched to
    // 4,294,967,296 to go with it.
    const QString path =
        folder.write(u"huge.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 22050, 16)) + "data" +
                                         littleEndian(0xFFFFFFFF, 4)));
    QFile huge(path);
    // Sparse: 4 GB that take no room.
    ASSERT_TRUE(huge.resize(qint64(1) << 32));
    EXPECT_FALSE(read(path).ok());
    EXPECT_TRUE(prompter.questions.empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].second.contains(u"'huge.wav' is 16-bit, 22,050 Hz"_s));
}

} // namespace

} // namespace sondrel
