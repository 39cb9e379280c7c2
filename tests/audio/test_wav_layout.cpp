/*
 * Runs walkWav over hand-built byte sequences and checks that it either describes the sound or
 * fails with the right kind of failure. The small inputs go through walk, which presents them as
 * an in-memory device along with their size; the large one is a real file. Two tables cover
 * layouts that must be read and layouts that must be refused. The remaining tests randomly damage
 * a valid file, pile up empty chunks, and put a WAV behind a gigabyte of zeros.
 */
#include "audio/wav_layout.h"

#include "support/wav_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The bytes are taken by value because QBuffer needs an array it can point to, and this copy
// outlives the buffer.
ResultOf<WavLayout> walk(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return walkWav(buffer, bytes.size());
}

// An EXTENSIBLE format body: the plain 16 bytes, then valid bits, channel mask and sub-format.
QByteArray extensibleBody(int channels, uint32_t rate, int bits, int validBits, int subFormat,
                          bool knownGuid = true) {
    // The byte array literal keeps its embedded zeros, where a plain C string would end at the
    // first one. Both choices are 14 bytes long, so only the contents differ.
    const QByteArray tail = knownGuid
                                ? "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71"_ba
                                : QByteArray(14, 'x');
    // The 22 counts the bytes that follow it: 2 for valid bits, 4 for the mask and 16 for the
    // sub-format. With the plain 16 and the count itself, the body is 40 bytes.
    return formatBody(0xFFFE, channels, rate, bits) + littleEndian(22, 2) +
           littleEndian(validBits, 2) + littleEndian(4, 4) + littleEndian(subFormat, 2) + tail;
}

TEST(WavLayout, ReadsEveryValidLayoutAsWhatItIs) {
    const QByteArray pcm(1000, 'p');
    const QByteArray fmt16 = chunk("fmt ", formatBody(1, 1, 32000, 16));
    const QByteArray data = chunk("data", pcm);
    // A three-byte chunk appears both with a zero byte after it and with the next chunk directly
    // behind, and both must lead to the same sound. Declared data sizes beyond the end of the file
    // are cut to what is there.
    const struct {
        const char *name;
        QByteArray file;
        int formatTag;
        qint64 dataLength;
    } cases[] = {
        {"plain", riff(fmt16 + data), 1, 1000},
        {"junk before fmt", riff(chunk("JUNK", QByteArray(28, 0)) + fmt16 + data), 1, 1000},
        {"bext and LIST before fmt",
         riff(chunk("bext", QByteArray(602, 0)) + chunk("LIST", "INFOabcd") + fmt16 + data), 1,
         1000},
        {"odd chunk with pad before data", riff(fmt16 + chunk("LIST", "abc") + "\0"_ba + data), 1,
         1000},
        {"odd chunk without pad before data", riff(fmt16 + chunk("LIST", "abc") + data), 1, 1000},
        {"odd chunk with pad before fmt", riff(chunk("junk", "abc") + "\0"_ba + fmt16 + data), 1,
         1000},
        {"extensible PCM", riff(chunk("fmt ", extensibleBody(1, 32000, 16, 16, 1)) + data), 1,
         1000},
        {"extensible 24 valid bits of 32",
         riff(chunk("fmt ", extensibleBody(1, 32000, 32, 24, 1)) + data), 0, 1000},
        {"extensible float", riff(chunk("fmt ", extensibleBody(1, 32000, 32, 32, 3)) + data), 3,
         1000},
        {"extensible unknown sub-format",
         riff(chunk("fmt ", extensibleBody(1, 32000, 16, 16, 1, false)) + data), 0, 1000},
        {"float", riff(chunk("fmt ", formatBody(3, 1, 32000, 32)) + data), 3, 1000},
        {"data longer than the file", riff(fmt16 + "data" + littleEndian(5000, 4) + pcm), 1, 1000},
        {"streaming data size", riff(fmt16 + "data" + littleEndian(0x7FFFF000, 4) + pcm), 1, 1000},
        {"data size 0xFFFFFFFF, half a frame at the end",
         riff(fmt16 + "data" + littleEndian(0xFFFFFFFF, 4) + pcm + "x"), 1, 1000},
        {"stereo 16-bit cut inside a frame",
         riff(chunk("fmt ", formatBody(1, 2, 32000, 16)) + "data" + littleEndian(0xFFFFFFFF, 4) +
              QByteArray(1003, 'p')),
         1, 1000},
        {"no frames", riff(fmt16 + chunk("data", {})), 1, 0},
        {"header before RIFF", QByteArray(64, 'h') + riff(fmt16 + data), 1, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto wav = walk(c.file);
        ASSERT_TRUE(wav.ok()) << wav.failure().message.toStdString();
        // A tag of 0 marks a format that is located but not identified, such as 24 valid bits in
        // 32 or an unknown sub-format. The walk still succeeds for those.
        EXPECT_EQ(wav->formatTag, c.formatTag);
        // Only whole frames count: 1001 bytes of 16-bit mono give 1000, and so do 1003 bytes of
        // 16-bit stereo, whose frames are 4 bytes.
        EXPECT_EQ(wav->dataLength, c.dataLength);
        // The sound is made of the letter p alone, so an offset that is too low brings in header
        // bytes and fails the comparison.
        EXPECT_EQ(c.file.mid(wav->dataOffset, wav->dataLength), QByteArray(c.dataLength, 'p'));
        EXPECT_EQ(wav->rate, 32000u);
    }
}

TEST(WavLayout, RefusesFilesThatLieAboutTheirSizes) {
    const QByteArray data = chunk("data", QByteArray(100, 'p'));
    // This body is valid by itself, so the cases that use it whole fail because of the sizes or
    // the order around it.
    const QByteArray body = formatBody(1, 1, 32000, 16);
    const struct {
        const char *name;
        QByteArray file;
        // NotFound means that no RIFF was recognised, Invalid that one was found but cannot be
        // used. A RIFF at offset 2 counts as not found, while the table of valid layouts has one
        // accepted at offset 64.
        FailureKind kind;
    } cases[] = {
        {"fmt size 0", riff("fmt " + littleEndian(0, 4) + body + data), FailureKind::Invalid},
        {"fmt size 14", riff("fmt " + littleEndian(14, 4) + body.left(14) + data),
         FailureKind::Invalid},
        {"fmt size 0xFFFFFFFF", riff("fmt " + littleEndian(0xFFFFFFFF, 4) + body + data),
         FailureKind::Invalid},
        {"extensible cut short",
         riff(chunk("fmt ", extensibleBody(1, 32000, 16, 16, 1).left(24)) + data),
         FailureKind::Invalid},
        {"chunk size 0xFFFFFFFF before data",
         riff(chunk("fmt ", body) + "LIST" + littleEndian(0xFFFFFFFF, 4) + data),
         FailureKind::Invalid},
        {"no data chunk", riff(chunk("fmt ", body) + chunk("LIST", "abcd")), FailureKind::Invalid},
        {"data before fmt", riff(data + chunk("fmt ", body)), FailureKind::Invalid},
        {"no channels", riff(chunk("fmt ", formatBody(1, 0, 32000, 16)) + data),
         FailureKind::Invalid},
        {"RIFF alone", "RIFF"_ba, FailureKind::Invalid},
        {"RIFF at an odd place", "ab" + riff(chunk("fmt ", body) + data), FailureKind::NotFound},
        {"text", "This is plain text, not a sound."_ba, FailureKind::NotFound},
        {"empty", {}, FailureKind::NotFound},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto wav = walk(c.file);
        // The failure is read only once it is certain that there is one.
        ASSERT_FALSE(wav.ok());
        EXPECT_EQ(wav.failure().kind, c.kind);
        EXPECT_FALSE(wav.failure().message.isEmpty());
    }
}

TEST(WavLayout, NeverPointsOutsideAMangledFile) {
    const QByteArray valid =
        riff(chunk("JUNK", "junk") + chunk("fmt ", extensibleBody(2, 8000, 16, 16, 1)) +
             chunk("LIST", "abc") + chunk("data", QByteArray(64, 'p')));
    // The fixed seed gives the same 2000 files on each run, so a failing round can be repeated.
    std::minstd_rand random(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray mangled = valid;
        // One to four bytes are overwritten while the array still has its full length; cutting
        // first could leave it empty and make the remainder below a division by zero.
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            mangled[qsizetype(random() % mangled.size())] = char(random() & 0xFF);
        // The added one lets the new length be anything from 0 up to the full size.
        mangled.truncate(qsizetype(random() % (mangled.size() + 1)));
        const auto wav = walk(mangled);
        // Refusing a damaged file is a correct outcome, so only the accepted ones are checked.
        if (!wav)
            continue;
        SCOPED_TRACE(round);
        // Both values are checked for being negative first, since a negative one could let the sum
        // below pass.
        EXPECT_GE(wav->dataOffset, 0);
        EXPECT_GE(wav->dataLength, 0);
        EXPECT_LE(wav->dataOffset + wav->dataLength, mangled.size());
    }
}

TEST(WavLayout, StopsOnAFileOfCountlessEmptyChunks) {
    // Each chunk here is well formed and a data chunk does follow, yet the file must be refused:
    // the walk gives up after some number of chunks instead of going through all 20,000.
    QByteArray chunks = chunk("fmt ", formatBody(1, 1, 32000, 16));
    for (int i = 0; i < 20000; ++i)
        chunks += chunk("none", {});
    const auto wav = walk(riff(chunks + chunk("data", "pp")));
    ASSERT_FALSE(wav.ok());
    EXPECT_EQ(wav.failure().kind, FailureKind::Invalid);
}

TEST(WavLayout, SearchesALargeFileWithoutRiffToItsEnd) {
    QTemporaryDir dir;
    QFile file(dir.filePath(u"large.wav"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Sparse: a gigabyte of nothing, with a WAV in its last bytes.
    const qint64 size = qint64(1) << 30;
    // Growing the file fills it with zeros, so the first search finds no RIFF and has to report
    // NotFound.
    ASSERT_TRUE(file.resize(size));
    ASSERT_EQ(walkWav(file, size).failure().kind, FailureKind::NotFound);

    const QByteArray wav = riff(chunk("fmt ", formatBody(1, 1, 22050, 16)) + chunk("data", "pp"));
    // Writing at the old end puts the WAV directly behind the zeros, at offset 1,073,741,824.
    ASSERT_TRUE(file.seek(size));
    ASSERT_EQ(file.write(wav), wav.size());
    const auto found = walkWav(file, file.size());
    ASSERT_TRUE(found.ok());
    // The offset counts from the start of the file, not from where the search or the last read
    // stood.
    EXPECT_EQ(found->riffOffset, size);
    // Two bytes are one whole frame of 16-bit mono, so nothing is cut off.
    EXPECT_EQ(found->dataLength, 2);
}

} // namespace

} // namespace sondrel
