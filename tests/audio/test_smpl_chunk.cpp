/*
 * Checks the loop points in a WAV's smpl chunk from both sides: the bytes appendSmplChunk writes
 * and what libsndfile reads from them, then what readSmplLoop finds in files written by libsndfile
 * or put together by hand. A SampleLoop ends one past its last frame while the chunk stores the
 * last frame itself, so a slip of one frame shows up in the comparisons. Reading back goes through
 * walkWav first, because readSmplLoop needs the layout it returns.
 */
#include "audio/smpl_chunk.h"

#include "audio/wav_format.h"
#include "support/bank_fixture.h"
#include "support/wav_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sndfile.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

uint32_t le32(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

class SmplChunk : public testing::Test {
protected:
    // A plain WAV of this many bytes of 8-bit mono data at 11,025 Hz.
    QString plainWav(int dataBytes) {
        return folder.write(u"loop.wav"_s, wavHeader(11025, 1, 8, dataBytes).value() +
                                               QByteArray(dataBytes, '\x80'));
    }
    std::optional<SampleLoop> readBack(const QByteArray &bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // A file that cannot be walked fails the test here, so a nullopt some test expects still
        // means the layout was read and only the loop was absent.
        const ResultOf<WavLayout> wav = walkWav(buffer, bytes.size());
        EXPECT_TRUE(wav.ok());
        return wav ? readSmplLoop(buffer, bytes.size(), *wav) : std::nullopt;
    }

    BankFolder folder;
};

TEST_F(SmplChunk, WrittenAfterThePaddedDataWithTheLastFrameOfTheLoop) {
    for (const int dataBytes : {1000, 1001}) {
        SCOPED_TRACE(dataBytes);
        const QString path = plainWav(dataBytes);
        ASSERT_TRUE(appendSmplChunk(path, 11025, {100, 900}).ok());

        // Read by hand: data, a pad byte after odd data, then the chunk, all counted by RIFF.
        const QByteArray file = readFileBytes(path);
        // With 1000 data bytes the chunk starts at 1044; with 1001 a pad byte is added and it
        // starts at 1046.
        const qsizetype smpl = 44 + dataBytes + dataBytes % 2;
        // 8 bytes of chunk header, then a body of 36 bytes of fixed fields and one loop record of
        // 24.
        ASSERT_EQ(file.size(), smpl + 8 + 60);
        EXPECT_EQ(le32(file, 4), uint32_t(file.size() - 8));
        EXPECT_EQ(file.mid(smpl, 4), "smpl");
        EXPECT_EQ(le32(file, smpl + 4), 60u);
        // Whole-number division drops the fraction: 90702, not 90703.
        EXPECT_EQ(le32(file, smpl + 8 + 8), 1000000000u / 11025); // nanoseconds a frame
        EXPECT_EQ(le32(file, smpl + 8 + 12), 60u);                // unity note: middle C
        EXPECT_EQ(le32(file, smpl + 8 + 28), 1u);                 // one loop
        EXPECT_EQ(le32(file, smpl + 8 + 36 + 4), 0u);             // forward
        EXPECT_EQ(le32(file, smpl + 8 + 36 + 8), 100u);
        EXPECT_EQ(le32(file, smpl + 8 + 36 + 12), 899u); // the loop's last frame
        EXPECT_EQ(le32(file, smpl + 8 + 36 + 20), 0u);   // for ever

        // A sample editor's library reads the same loop, and so do we.
        SF_INFO info{};
        SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
        SF_INSTRUMENT instrument{};
        ASSERT_EQ(sf_command(sound, SFC_GET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
        sf_close(sound);
        ASSERT_EQ(instrument.loop_count, 1);
        EXPECT_EQ(instrument.loops[0].start, 100u);
        // libsndfile reports the end as one past the last frame, so the stored 899 comes back as
        // 900.
        EXPECT_EQ(instrument.loops[0].end, 900u);
        EXPECT_EQ(info.frames, dataBytes);
        EXPECT_EQ(readBack(file), (SampleLoop{100, 900}));
    }
}

TEST_F(SmplChunk, ReadsTheLoopALibraryWrites) {
    const QString path = folder.path(u"written.wav"_s);
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
    SF_INSTRUMENT instrument{};
    instrument.basenote = 60;
    instrument.loop_count = 1;
    instrument.loops[0] = {SF_LOOP_FORWARD, 250, 2000, 0};
    ASSERT_EQ(sf_command(sound, SFC_SET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
    const std::vector<short> silence(4000, 0);
    ASSERT_EQ(sf_write_short(sound, silence.data(), sf_count_t(silence.size())), 4000);
    // Closing completes the sizes in the header, so the file is read only after it.
    sf_close(sound);
    EXPECT_EQ(readBack(readFileBytes(path)), (SampleLoop{250, 2000}));
}

TEST_F(SmplChunk, NoLoopWhenThereIsNoChunkOrItIsCutShort) {
    const QByteArray format = chunk("fmt ", formatBody(1, 1, 8000, 8));
    const QByteArray data = chunk("data", QByteArray(10, '\x80'));
    const QByteArray whole = smplChunk(8000, {2, 8});
    EXPECT_EQ(readBack(riff(format + data)), std::nullopt);
    // Forty bytes hold the chunk's header and 32 bytes of its body, ending before the loop record,
    // which starts 36 bytes in.
    EXPECT_EQ(readBack(riff(format + data + whole.left(40))), std::nullopt);
    // Before the data, and after another chunk that follows them.
    EXPECT_EQ(readBack(riff(format + whole + data)), (SampleLoop{2, 8}));
    // The LIST body has 5 bytes, so a pad byte follows it; the walk has to step over that byte to
    // land on the smpl header.
    EXPECT_EQ(readBack(riff(format + data + chunk("LIST", "INFOx") + '\0' + whole)),
              (SampleLoop{2, 8}));
}

} // namespace

} // namespace sondrel
