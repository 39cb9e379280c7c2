/*
 * Checks the waveform peaks against a plain decode of the same bytes, and the reading of single
 * sounds from a bank's data file. Noise samples are reduced by summarise to one range per 256
 * frames, and waveColumns then takes both the samples and that summary to give one range per
 * column. Columns narrower than a block must be exact, while wider ones may take in the whole
 * blocks they touch. The last test writes a small bank, then shortens and deletes its data file
 * while the bank stays open.
 */
#include "audio/sound_samples.h"
#include "audio/wave_summary.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The fixed seed gives the same bytes on every run, so a failing case can be repeated.
SoundSamples noise(SampleFormat format, int64_t frames, unsigned seed = 1) {
    std::mt19937 random(seed);
    SoundSamples samples;
    samples.format = format;
    samples.sampleRate = 22050;
    // Multiplying before dividing by 8 turns bits into bytes without loss: 5000 frames of 16-bit
    // stereo take 5000 * 2 * 16 / 8 = 20000 bytes.
    samples.bytes.resize(frames * format.channels * format.bits / 8);
    for (char &byte : samples.bytes)
        byte = static_cast<char>(random());
    return samples;
}

// Every sample of the frames [first, end), decoded here rather than by the code under test.
PeakRange direct(const SoundSamples &s, int64_t first, int64_t end) {
    // When first equals end the loop is skipped and this default range is returned, which is what
    // columns past the sound's end are compared with.
    PeakRange range;
    const auto *b = reinterpret_cast<const uint8_t *>(s.bytes.constData());
    const int perFrame = s.format.channels;
    // Here i counts samples, not frames, so both channels of a stereo frame widen the same range:
    // frame 1 is samples 2 and 3.
    for (int64_t i = first * perFrame; i < end * perFrame; ++i) {
        // Eight-bit samples are unsigned around 128 and are scaled to 16 bits, so 0 becomes -32768
        // and 255 becomes 32512. Sixteen-bit samples are stored low byte first, and the cast
        // brings back the sign: 0x00 0x80 is -32768.
        const int value =
            s.format.bits == 8 ? (b[i] - 128) * 256 : int16_t(b[2 * i] | b[2 * i + 1] << 8);
        range.min = std::min<int16_t>(range.min, static_cast<int16_t>(value));
        range.max = std::max<int16_t>(range.max, static_cast<int16_t>(value));
    }
    return range;
}

TEST(WaveSummary, ColumnsMatchADirectMinMaxForEachFormatLengthAndZoom) {
    const SampleFormat formats[] = {{8, 1}, {16, 1}, {16, 2}};
    // No frames, one frame, then just under, exactly and just over one block; 5000 frames are 19
    // full blocks and one of 136 frames.
    const int64_t lengths[] = {0, 1, 255, 256, 257, 5000};
    const double zooms[] = {0.25, 1, 7.5, 256, 300, 1024};
    for (const SampleFormat format : formats) {
        for (const int64_t frames : lengths) {
            const SoundSamples samples = noise(format, frames);
            const std::vector<PeakRange> summary = summarise(samples);
            // The division rounds up so that a partial last block gets its own range: 257 frames
            // give 2 blocks, 256 give 1 and 0 give none.
            ASSERT_EQ(summary.size(), std::size_t((frames + 255) / 256));
            for (std::size_t block = 0; block < summary.size(); ++block)
                EXPECT_EQ(summary[block], direct(samples, block * 256,
                                                 std::min<int64_t>(frames, (block + 1) * 256)));

            for (const double zoom : zooms) {
                SCOPED_TRACE(testing::Message()
                             << format.bits << "-bit x" << format.channels << ", " << frames
                             << " frames, " << zoom << " per column");
                const int count = 40;
                // Starting at frame 3 keeps the wide columns off the block boundaries; at zoom 256
                // column 0 is [3, 259) and touches two blocks.
                const double first = 3;
                const std::vector<PeakRange> columns =
                    waveColumns(samples, summary, first, zoom, count);
                ASSERT_EQ(columns.size(), std::size_t(count));
                for (int c = 0; c < count; ++c) {
                    // A column covers at least one frame: at zoom 0.25 column 1 starts and ends at
                    // floor 3, so its end is raised to 4. The cap at the sound's length can put
                    // the end before the start, hence the max in the call to direct.
                    const auto from = int64_t(std::floor(first + c * zoom));
                    const int64_t to = std::min(
                        frames, std::max(from + 1, int64_t(std::floor(first + (c + 1) * zoom))));
                    const PeakRange exact = direct(samples, from, std::max(from, to));
                    if (zoom < 256) {
                        EXPECT_EQ(columns[c], exact) << "column " << c;
                        continue;
                    }
                    // From the summary a column spans the whole blocks it touches: never less than
                    // its own frames, never more than those blocks.
                    const PeakRange blocks =
                        direct(samples, from / 256 * 256,
                               std::min(frames, (std::max(from, to - 1) / 256 + 1) * 256));
                    EXPECT_EQ(columns[c].isEmpty(), exact.isEmpty()) << "column " << c;
                    if (exact.isEmpty())
                        continue;
                    EXPECT_LE(columns[c].min, exact.min);
                    EXPECT_GE(columns[c].max, exact.max);
                    // For a long sound at zoom 300, column 0 is [3, 303) and touches blocks 0 and
                    // 1, so its range may reach the extremes of [0, 512) but no further.
                    EXPECT_GE(columns[c].min, blocks.min);
                    EXPECT_LE(columns[c].max, blocks.max);
                }
            }
        }
    }
}

TEST(WaveSummary, BlockAlignedColumnsFromTheSummaryAreExact) {
    const SoundSamples samples = noise({16, 1}, 256 * 20 + 17, 7);
    const std::vector<PeakRange> summary = summarise(samples);
    // Each column is two whole blocks from a block boundary, so nothing outside it can leak in. Of
    // the 5137 frames, column 9 gets the last 17 from 5120 on, and column 10 would start at 5632,
    // past the end.
    const std::vector<PeakRange> columns = waveColumns(samples, summary, 512, 512, 12);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(columns[c], direct(samples, 512 + c * 512,
                                     std::min<int64_t>(samples.frames(), 1024 + c * 512)));
    EXPECT_TRUE(columns[10].isEmpty());
}

TEST(WaveSummary, EightBitSilenceSitsOnTheCentreAndExtremesReachTheScale) {
    SoundSamples samples;
    samples.format = {8, 1};
    // The length is given because the third byte is a zero, which would otherwise end the string.
    samples.bytes = QByteArray("\x80\x80\x00\xff", 4);
    const std::vector<PeakRange> columns = waveColumns(samples, summarise(samples), 0, 1, 4);
    EXPECT_EQ(columns[0], (PeakRange{0, 0}));
    EXPECT_EQ(columns[2], (PeakRange{-32768, -32768}));
    EXPECT_EQ(columns[3], (PeakRange{32512, 32512}));
}

TEST(SoundSamples, ReadsOnlyTheSoundsBytesAndWhatExistsPastTheFilesEnd) {
    BankFolder folder;
    const QString sdt = folder.writeBank(u"wil.sdt"_s, {{0, 100}, {100, 64}, {164, 6}});
    const SoundBank bank = openBankOrFail(sdt, folder.folder());
    // Read before the file is cut and removed below, so that the original bytes stay at hand for
    // comparison.
    const QByteArray raw = readFileBytes(bank.rawPath);
    const ResultOf<SoundSamples> second = readSoundSamples(bank, 1);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->bytes, raw.mid(100, 64));
    EXPECT_EQ(second->format, (SampleFormat{16, 1}));
    EXPECT_EQ(second->frames(), 32);

    // The data file is cut short in the middle of the last sound: its whole frames that remain.
    QFile::resize(bank.rawPath, 167);
    // Of the last sound's 6 bytes only 164 to 166 are left; a 16-bit mono frame needs 2, so the
    // odd third byte is dropped.
    const ResultOf<SoundSamples> cut = readSoundSamples(bank, 2);
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut->bytes, raw.mid(164, 2));

    QFile::remove(bank.rawPath);
    // The open bank still knows the path, but its sounds are read from disk on request, so the
    // deletion shows up here as a failure.
    const ResultOf<SoundSamples> missing = readSoundSamples(bank, 0);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().kind, FailureKind::NotFound);
    EXPECT_TRUE(missing.failure().message.contains(bank.rawPath));
}

} // namespace

} // namespace sondrel
