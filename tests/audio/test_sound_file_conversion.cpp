/*
 * Runs sound files through inspectSoundFile, SoundFileSource and convertSamples, and checks both
 * what a file is taken for and which samples come out. The inputs are made on the spot by sox,
 * ffmpeg and libsndfile or assembled from bytes, in a temporary folder that is new for each test.
 * The fixture's convert needs the inspection of the same file first, because decoding starts at
 * its decodeStart. Lossless paths are compared sample for sample; lossy, dithered and resampled
 * ones by length, pitch or level within a tolerance. The last tests feed in damaged files and
 * things that are no sound.
 */
#include "audio/sample_converter.h"
#include "audio/sound_file_info.h"
#include "audio/sound_file_source.h"

#include "support/audio_tools.h"
#include "support/bank_fixture.h"
#include "support/wav_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sndfile.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class SoundFiles : public testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile closes, and so flushes, as the function returns, so other tools can open the
        // returned path at once.
        return file.fileName();
    }
    // A 440 Hz tone made by sox, 0.5 s long.
    QString sox(const QString &name, const QStringList &format, int rate = 22050) const {
        // With -n sox reads no input file. The format options stand before the output name and so
        // describe the output; synth and vol follow it as effects.
        runAudioTool(u"sox"_s, QStringList{u"-n"_s, u"-r"_s, QString::number(rate)} + format +
                                   QStringList{path(name), u"synth"_s, u"0.5"_s, u"sine"_s,
                                               u"440"_s, u"vol"_s, u"0.5"_s});
        return path(name);
    }
    QString ffmpeg(const QString &name, const QStringList &output, int rate = 22050) const {
        // The lavfi sine source takes the place of an input file. Options passed in output come
        // after -i, so they act on the file being written; -y lets ffmpeg overwrite without
        // asking.
        runAudioTool(
            u"ffmpeg"_s,
            QStringList{u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                        u"sine=frequency=440:duration=0.5:sample_rate="_s + QString::number(rate)} +
                output + QStringList{path(name)});
        return path(name);
    }

    // A WAVE_FORMAT_EXTENSIBLE file as libsndfile writes one: 16-bit mono, 440 Hz for 0.5 s.
    QString wavex(const QString &name) const {
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = SF_FORMAT_WAVEX | SF_FORMAT_PCM_16;
        SNDFILE *file = sf_open(QFile::encodeName(path(name)).constData(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr);
        // 11025 samples at 22050 Hz are the same half second that the sox and ffmpeg helpers
        // produce.
        const std::vector<int16_t> samples = tone(440, 22050, 11025);
        EXPECT_EQ(sf_write_short(file, samples.data(), sf_count_t(samples.size())), 11025);
        sf_close(file);
        return path(name);
    }

    // The file converted to the target, as 16-bit samples (8-bit ones widened).
    QByteArray convert(const SoundFileInfo &info, const QString &file,
                       const ConversionTarget &target) const {
        auto source = SoundFileSource::open(file, info.decodeStart);
        EXPECT_TRUE(source.ok()) << source.failure().message.toStdString();
        // EXPECT_TRUE carries on after a failure, so this return keeps a source that did not open
        // from being dereferenced below.
        if (!source)
            return {};
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        const auto written = convertSamples(**source, target, out);
        EXPECT_TRUE(written.ok());
        // The count that convertSamples returns is in bytes, not in samples or frames.
        EXPECT_EQ(written.ok() ? *written : -1, bytes.size());
        return bytes;
    }

    // Deleted with everything in it when the fixture goes, which is after each single test, so
    // names may repeat between tests.
    QTemporaryDir dir;
};

TEST_F(SoundFiles, ReadsWhatTodaysToolsWrite) {
    // What each becomes: plain PCM WAV taken as it stands or decoded, and what it is.
    const struct {
        const char *name;
        QString file;
        // False for the 32-bit float WAV too: being a WAV is not enough, its samples have to be
        // integers.
        bool pcmWav;
        int rate;
        int channels;
        QString sampleText;
    } cases[] = {
        {"ffmpeg extensible 16-bit mono 96 kHz",
         ffmpeg(u"ext.wav"_s, {u"-ac"_s, u"1"_s, u"-c:a"_s, u"pcm_s16le"_s}, 96000), true, 96000, 1,
         u"16-bit"_s},
        {"libsndfile WAVEX 16-bit mono", wavex(u"wavex.wav"_s), true, 22050, 1, u"16-bit"_s},
        {"ffmpeg rf64 auto: JUNK before fmt",
         ffmpeg(u"junk.wav"_s, {u"-c:a"_s, u"pcm_s16le"_s, u"-rf64"_s, u"auto"_s}), true, 22050, 1,
         u"16-bit"_s},
        {"24-bit", sox(u"24.wav"_s, {u"-b"_s, u"24"_s}), true, 22050, 1, u"24-bit"_s},
        {"float", sox(u"float.wav"_s, {u"-e"_s, u"floating-point"_s, u"-b"_s, u"32"_s}), false,
         22050, 1, u"32-bit float"_s},
        {"stereo", sox(u"stereo.wav"_s, {u"-b"_s, u"16"_s, u"-c"_s, u"2"_s}), true, 22050, 2,
         u"16-bit"_s},
        {"48 kHz", sox(u"48k.wav"_s, {u"-b"_s, u"16"_s}, 48000), true, 48000, 1, u"16-bit"_s},
        {"8-bit", sox(u"8.wav"_s, {u"-b"_s, u"8"_s}), true, 22050, 1, u"8-bit"_s},
        {"FLAC", sox(u"tone.flac"_s, {u"-b"_s, u"16"_s}), false, 22050, 1, u"16-bit FLAC"_s},
        {"AIFF", sox(u"tone.aiff"_s, {u"-b"_s, u"16"_s, u"-c"_s, u"2"_s}), false, 22050, 2,
         u"16-bit AIFF"_s},
        {"Ogg", ffmpeg(u"tone.ogg"_s, {u"-c:a"_s, u"libvorbis"_s}, 44100), false, 44100, 1,
         u"Ogg Vorbis"_s},
        {"MP3", ffmpeg(u"tone.mp3"_s, {u"-c:a"_s, u"libmp3lame"_s}, 44100), false, 44100, 1,
         u"MP3"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SoundFileInfo info = inspectSoundFile(c.file);
        ASSERT_TRUE(info.isAudio()) << info.problem.toStdString();
        EXPECT_EQ(info.isPcmWav(), c.pcmWav);
        EXPECT_EQ(info.rate(), c.rate);
        EXPECT_EQ(info.channels(), c.channels);
        EXPECT_EQ(sampleText(info), c.sampleText);
        // Every one of them converts to the tone it holds, at its own rate.
        const auto samples = samples16(convert(info, c.file, {16, 1, c.rate}));
        // Half a second, give or take a tenth of it: at 44100 Hz that is 22050 samples within
        // 2205. The room is for lossy codecs such as MP3, which pad the sound with extra samples.
        EXPECT_NEAR(double(samples.size()), c.rate / 2.0, c.rate / 20.0);
        EXPECT_NEAR(measuredFrequency(samples, c.rate), 440, 10);
    }
}

TEST_F(SoundFiles, TakesAStreamedWavWithItsUnknownSizes) {
    // Writing to a pipe, ffmpeg cannot go back to fill in the sizes.
    const QByteArray streamed =
        runAudioTool(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                   u"sine=frequency=440:duration=0.5:sample_rate=22050"_s,
                                   u"-c:a"_s, u"pcm_s16le"_s, u"-f"_s, u"wav"_s, u"-"_s});
    const SoundFileInfo info = inspectSoundFile(write(u"streamed.wav"_s, streamed));
    ASSERT_TRUE(info.isPcmWav()) << info.problem.toStdString();
    // All bits set is what the header holds when the length was not known while writing; the real
    // length has to come from where the stream ends.
    EXPECT_EQ(info.wav->declaredDataLength, 0xFFFFFFFFu);
    EXPECT_EQ(info.wav->dataOffset + info.wav->dataLength, streamed.size());
    // Half a second at 22050 Hz, counted from the bytes present and not from the declared size.
    EXPECT_EQ(info.frames(), 11025);
}

TEST_F(SoundFiles, DecodesLosslessFilesToTheSameSamples) {
    const std::vector<int16_t> samples = tone(1000, 22050, 5000);
    const QString wav = write(u"tone.wav"_s, expectedWav(22050, 1, 16, bytes16(samples)));
    const QString flac = path(u"tone.flac"_s);
    runAudioTool(u"sox"_s, {wav, flac});
    const SoundFileInfo info = inspectSoundFile(flac);
    ASSERT_TRUE(info.decoded);
    EXPECT_TRUE(info.decoded->isIntegerPcm());
    // Depth, channels and rate stay the same, so the conversion has no reason to alter a single
    // sample.
    EXPECT_EQ(convert(info, flac, {16, 1, 22050}), bytes16(samples));

    // 8-bit samples go through without dither.
    QByteArray eight;
    // Each of the 256 byte values once, so a wrong sign, an offset or a rounding step shows at
    // some value.
    for (int i = 0; i < 256; ++i)
        eight.append(char(i));
    const QString unsigned8 = write(u"eight.wav"_s, expectedWav(11025, 1, 8, eight));
    const QString aiff = path(u"eight.aiff"_s);
    runAudioTool(u"sox"_s, {unsigned8, aiff});
    // AIFF keeps 8-bit samples signed and WAV unsigned, so equal bytes also prove that the offset
    // of 128 is put back.
    EXPECT_EQ(convert(inspectSoundFile(aiff), aiff, {8, 1, 11025}), eight);
}

TEST_F(SoundFiles, MixesChannelsByAveragingWithoutClipping) {
    // Left and right in turn: 1000 and 3000 average to 2000. Two equal extremes must stay as they
    // are, which a sum held in 16 bits would spoil by overflowing. 32767 and -32768 average to
    // -0.5, expected as 0.
    const std::vector<int16_t> stereo = {1000,  3000,  -32768, -32768, 32767,
                                         32767, 32767, -32768, -500,   -1500};
    const QString file = write(u"pair.wav"_s, expectedWav(22050, 2, 16, bytes16(stereo)));
    const SoundFileInfo info = inspectSoundFile(file);
    const auto mono = samples16(convert(info, file, {16, 1, 22050}));
    EXPECT_EQ(mono, (std::vector<int16_t>{2000, -32768, 32767, 0, -1000}));

    // And a mono sound spread onto both sides.
    const QString single = write(u"single.wav"_s, expectedWav(22050, 1, 16, bytes16({7, -9})));
    EXPECT_EQ(samples16(convert(inspectSoundFile(single), single, {16, 2, 22050})),
              (std::vector<int16_t>{7, 7, -9, -9}));
}

TEST_F(SoundFiles, DithersWhenGoingDownTo8Bits) {
    // A constant level halfway between two 8-bit steps: dither spreads it over both.
    const QString file =
        write(u"level.wav"_s, expectedWav(22050, 1, 16, bytes16(std::vector<int16_t>(20000, 384))));
    // One 8-bit step is 256 in 16 bits, so 384 lies at 1.5 steps.
    const QByteArray eight = convert(inspectSoundFile(file), file, {8, 1, 22050});
    ASSERT_EQ(eight.size(), 20000);
    double sum = 0;
    int lower = 0;
    for (const char c : eight) {
        // 8-bit WAV samples are unsigned with silence at 128; taking that off gives the level in
        // steps.
        const int level = uint8_t(c) - 128;
        // The dither noise may push a sample one step past the neighbours 1 and 2, so 0 and 3 are
        // accepted as well.
        EXPECT_TRUE(level >= 0 && level <= 3) << level;
        // The comparison counts as 1 or 0, so this tallies the samples at level 1.
        lower += level == 1;
        sum += level;
    }
    // Plain rounding would put all samples on one step and the mean at 1 or 2; only a spread over
    // several steps averages 1.5.
    EXPECT_NEAR(sum / eight.size(), 1.5, 0.05);
    // At least a tenth of the samples must sit at level 1, so the mean cannot come from a few
    // outliers.
    EXPECT_GT(lower, 2000);
}

// Root mean square level of the middle half, away from the resampler's run-in and run-out.
double middleLevel(const std::vector<int16_t> &samples) {
    // For 22050 samples this sums from 5512 up to, but not including, 16538.
    const std::size_t from = samples.size() / 4;
    const std::size_t to = samples.size() - from;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    // With no samples the range is empty and the level is 0, avoiding a division by zero.
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST_F(SoundFiles, ResamplesToTheAskedRateKeepingPitchLevelAndLength) {
    // One second of a tone; a tone past the new rate's half is filtered out, not folded back.
    const struct {
        int fromRate;
        int channels;
        double frequency;
        int toRate;
        // False where the tone lies above half of toRate: 15000 Hz is past the 11025 Hz that a
        // rate of 22050 can carry, and folded back it would be heard at 7050 Hz.
        bool kept;
    } cases[] = {
        {44100, 2, 1000, 22050, true}, {44100, 2, 1000, 8000, true},
        {44100, 2, 1000, 48000, true}, {22050, 1, 3000, 44100, true},
        {8000, 1, 440, 11025, true},   {48000, 1, 15000, 22050, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.fromRate) + " Hz to " + std::to_string(c.toRate) + " Hz, " +
                     std::to_string(c.frequency) + " Hz tone");
        std::vector<int16_t> interleaved;
        // Each sample is repeated for every channel, so averaging down to mono gives back the
        // level of the tone itself.
        for (const int16_t s : tone(c.frequency, c.fromRate, c.fromRate))
            interleaved.insert(interleaved.end(), std::size_t(c.channels), s);
        const QString file =
            write(u"tone.wav"_s, expectedWav(c.fromRate, c.channels, 16, bytes16(interleaved)));
        const auto samples = samples16(convert(inspectSoundFile(file), file, {16, 1, c.toRate}));
        // The input lasts one second, so the output has to hold about toRate samples.
        EXPECT_NEAR(double(samples.size()), c.toRate, 2);
        // The tone's level is 16000 / sqrt(2).
        if (c.kept) {
            // 16000 / sqrt(2) is 11314 when rounded, and 120 allows an error of about one percent.
            EXPECT_NEAR(middleLevel(samples), 11314, 120);
            EXPECT_NEAR(measuredFrequency(samples, c.toRate), c.frequency, 2);
        } else {
            // A level of 20 against 11314 means the tone is down by about 55 dB.
            EXPECT_LT(middleLevel(samples), 20);
        }
    }
    // From 44100 to 100 Hz is a step of 441 to 1, and a rate of 0 gives no ratio at all; both have
    // to be turned down.
    EXPECT_FALSE(canResample(44100, 100));
    EXPECT_FALSE(canResample(0, 22050));
}

TEST_F(SoundFiles, ConvertsOrRefusesMangledFilesWithinTheirBytes) {
    // Each format's header and first frames, bytes changed at random, then cut short. (Not Ogg:
    // libsndfile 1.2.0 leaks its Vorbis state when a mangled Ogg fails to open.)
    const QStringList files = {
        sox(u"m.flac"_s, {u"-b"_s, u"16"_s}), sox(u"m.aiff"_s, {u"-b"_s, u"24"_s}),
        sox(u"m.wav"_s, {u"-e"_s, u"float"_s, u"-b"_s, u"32"_s, u"-c"_s, u"2"_s}),
        ffmpeg(u"m.mp3"_s, {u"-c:a"_s, u"libmp3lame"_s})};
    // The fixed seed repeats the same damage for the same input files, so a failing round named by
    // the trace can be run again.
    std::minstd_rand random(11);
    for (const QString &file : files) {
        const QByteArray valid = readFileBytes(file);
        for (int round = 0; round < 100; ++round) {
            SCOPED_TRACE(file.toStdString() + " " + std::to_string(round));
            QByteArray mangled = valid;
            // One to eight bytes are overwritten, all within the first 200, where they are
            // likeliest to hit header fields.
            for (int flips = 1 + int(random() % 8); flips > 0; --flips)
                mangled[qsizetype(random() % std::min<qsizetype>(mangled.size(), 200))] =
                    char(random() & 0xFF);
            // The + 1 lets the cut leave the file at full length; a remainder of 0 leaves it
            // empty, which the inspection must cope with too.
            mangled.truncate(qsizetype(random() % (mangled.size() + 1)));
            QBuffer buffer(&mangled);
            buffer.open(QIODevice::ReadOnly);
            const SoundFileInfo info = inspectSoundFile(buffer);
            // A refusal is a fine outcome here, and a file that inspection accepts without setting
            // decoded has nothing for this test to decode; both end the round.
            if (!info.isAudio() || !info.decoded)
                continue;
            auto source = SoundFileSource::open(buffer, info.decodeStart);
            if (!source)
                continue;
            QByteArray bytes;
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            // The bound keeps a header that lies about the length from running long.
            const ResultOf<qint64> written =
                convertSamples(**source, {16, 1, info.rate(), qint64(1) << 24}, out);
            // Damaged data may convert or fail, but a failure has to carry a text.
            EXPECT_TRUE(written.ok() || !written.failure().message.isEmpty());
        }
    }
}

TEST_F(SoundFiles, RefusesWhatIsNoSound) {
    QByteArray brokenFlac = readFileBytes(sox(u"broken.flac"_s, {u"-b"_s, u"16"_s}));
    // Makes sure that bytes 2000 to 2999, overwritten next, exist and that more of the file
    // follows them.
    ASSERT_GT(brokenFlac.size(), 4000);
    for (int i = 2000; i < 3000; ++i)
        brokenFlac[i] = char(0x5A);
    const QString fifo = path(u"fifo.wav"_s);
    // A blocking open for reading on a fifo waits for a writer. None comes here, so such an open
    // would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const struct {
        const char *name;
        QString file;
    } cases[] = {
        {"text", write(u"text.wav"_s, "This is plain text, not a sound.")},
        {"ogg page without audio", write(u"empty.ogg"_s, "OggS" + QByteArray(60, '\0'))},
        {"mp3 name, no mp3", write(u"noise.mp3"_s, QByteArray(3000, '\x12'))},
        {"fifo", fifo},
        {"device", u"/dev/zero"_s},
        {"folder", dir.path()},
        {"missing", path(u"missing.wav"_s)},
    };
    // Reading to the end would never return for /dev/zero, so the device has to be refused without
    // that.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(inspectSoundFile(c.file).isAudio());
    }

    // A FLAC whose frames are damaged is found out while it is decoded.
    const QString broken = write(u"broken.flac"_s, brokenFlac);
    const SoundFileInfo info = inspectSoundFile(broken);
    ASSERT_TRUE(info.isAudio());
    auto source = SoundFileSource::open(broken);
    // Opening succeeds because the start of the file is intact; the damage lies further in.
    ASSERT_TRUE(source.ok());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const auto converted = convertSamples(**source, {16, 1, 22050}, out);
    // The error must come out as a failure and not pass for an early end of the sound; if it does
    // pass, the message shows how many bytes were written.
    EXPECT_FALSE(converted.ok()) << out.size();
}

} // namespace

} // namespace sondrel
