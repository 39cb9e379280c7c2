/*
 * Runs the command line program on a small bank and checks how loop points travel between the
 * bank's records and the smpl chunk of WAV files. Records count loops in bytes and the WAV files
 * in frames, so with 16-bit mono sounds a number halves on export and doubles on import. Exported
 * loops are read back through libsndfile instead of the program's own reader, and imported ones
 * are read from the index on disk. Each test starts from a bank the fixture has just written.
 */
#include "audio/smpl_chunk.h"
#include "bank/sdt_record.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The first loop a sample editor's library reads from the file, as frames [start, end).
std::optional<std::pair<unsigned, unsigned>> libraryLoop(const QString &path) {
    // libsndfile wants the format field zero before it opens a file for reading, hence the braces.
    SF_INFO info{};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // A file that cannot be opened gives the same empty answer as a file without a loop.
    if (sound == nullptr)
        return std::nullopt;
    SF_INSTRUMENT instrument{};
    const bool has =
        sf_command(sound, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE &&
        instrument.loop_count > 0;
    // Closed before the result is looked at, so both ways out release the handle.
    sf_close(sound);
    if (!has)
        return std::nullopt;
    return std::pair{instrument.loops[0].start, instrument.loops[0].end};
}

class CliSmpl : public testing::Test {
protected:
    void SetUp() override {
        // 16-bit sounds: one looped from byte 1,000 to the end, one from 200 to 600, one with none.
        std::vector<TestRecord> records = backToBack({4000, 1000, 800});
        // No end is set, so the loop runs to the end of the sound: bytes 1,000 to 4,000 are frames
        // 500 to 2,000.
        records[0].loopStart = 1000;
        records[1].loopStart = 200;
        records[1].loopEnd = 600;
        // The start equals the sound's length, so nothing is left to repeat.
        records[2].loopStart = 800;
        sdt = folder.writeBank(u"wil.sdt"_s, records);
    }
    BankFolder folder;
    QString sdt;
};

TEST_F(CliSmpl, ExportWritesTheLoopInFramesOnlyWhenAsked) {
    const QString plain = folder.path(u"plain.wav"_s);
    const QString looped = folder.path(u"looped.wav"_s);
    ASSERT_EQ(runSondrelCli({u"export"_s, sdt, u"1"_s, plain}).exitCode, 0);
    ASSERT_EQ(runSondrelCli({u"export"_s, sdt, u"1"_s, looped, u"--smpl"_s}).exitCode, 0);
    // A 44-byte header plus the samples leaves no room for a further chunk.
    EXPECT_EQ(QFile(plain).size(), 44 + 4000);
    EXPECT_EQ(libraryLoop(plain), std::nullopt);
    EXPECT_EQ(libraryLoop(looped), (std::pair{500u, 2000u}));
    // The loop chunk follows the samples, so cutting at 4,044 bytes removes it. The first 8 bytes
    // are skipped because they hold the RIFF size, which grows with that chunk.
    EXPECT_EQ(readFileBytes(looped).left(44 + 4000).mid(8), readFileBytes(plain).mid(8));

    EXPECT_EQ(runSondrelCli({u"export"_s, sdt, u"1"_s, looped, u"--smpl"_s, u"--loop"_s}).exitCode,
              2);
}

TEST_F(CliSmpl, ExportAllWritesEachSoundsLoop) {
    const QString out = folder.path(u"out"_s);
    ASSERT_EQ(runSondrelCli({u"export-all"_s, sdt, out, u"--smpl"_s}).exitCode, 0);
    // Sorting by name gives the order of the sounds, as the names are numbers with leading zeros,
    // such as 0002.wav.
    const QStringList files = QDir(out).entryList({u"*.wav"_s}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(libraryLoop(QDir(out).filePath(files[0])), (std::pair{500u, 2000u}));
    EXPECT_EQ(libraryLoop(QDir(out).filePath(files[1])), (std::pair{100u, 300u}));
    // A loop that holds no frame is no loop.
    EXPECT_EQ(libraryLoop(QDir(out).filePath(files[2])), std::nullopt);
}

// The records of the bank as the file holds them.
int32_t fieldOf(const QString &sdt, int index, RecordField field) {
    // The index is a row of 24-byte records and is counted from 0 here, while the command line
    // counts from 1: sound 3 is index 2, bytes 48 to 71.
    return readField(readFileBytes(sdt).mid(qsizetype(index) * 24, 24), GameKind::Gta2, field);
}

TEST_F(CliSmpl, ImportAsksAboutTheFilesLoopAndTakesItWithYes) {
    // 1,000 frames of 16-bit mono, looped from frame 100 to its end, then to frame 600.
    const QByteArray data(2000, '\x11');
    const QByteArray head = chunk("fmt ", formatBody(1, 1, 22050, 16));
    const QString toEnd = folder.write(
        u"to-end.wav"_s, riff(head + chunk("data", data) + smplChunk(22050, {100, 1000})));
    const QString partial = folder.write(
        u"partial.wav"_s, riff(head + chunk("data", data) + smplChunk(22050, {100, 600})));

    // The question gives bytes, as the record does: frame 100 becomes 200. The file's loop ends at
    // its last frame, so the record gets -1 for the end and not 2,000.
    const CliRun asked = runSondrelCli({u"import"_s, sdt, u"3"_s, toEnd, u"--yes"_s});
    ASSERT_EQ(asked.exitCode, 0) << asked.err.toStdString();
    EXPECT_TRUE(asked.err.contains(u"'to-end.wav' has a loop from 200 to end of sound. Use it?"_s))
        << asked.err.toStdString();
    EXPECT_EQ(fieldOf(sdt, 2, RecordField::Length), 2000);
    EXPECT_EQ(fieldOf(sdt, 2, RecordField::LoopStart), 200);
    EXPECT_EQ(fieldOf(sdt, 2, RecordField::LoopEnd), -1);

    // The same loop again asks nothing more than the import does.
    const CliRun same = runSondrelCli({u"import"_s, sdt, u"3"_s, toEnd, u"--yes"_s});
    EXPECT_FALSE(same.err.contains(u"has a loop"_s)) << same.err.toStdString();

    // Answered No, nothing changes.
    const QByteArray before = readFileBytes(sdt);
    // Without --yes the question about the new loop end is not accepted, and the import stops with
    // exit code 1.
    const CliRun refused = runSondrelCli({u"import"_s, sdt, u"3"_s, partial});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(readFileBytes(sdt), before);

    ASSERT_EQ(runSondrelCli({u"import"_s, sdt, u"3"_s, partial, u"--yes"_s}).exitCode, 0);
    EXPECT_EQ(fieldOf(sdt, 2, RecordField::LoopStart), 200);
    // Frame 600 is byte 1,200, short of the 2,000-byte sound, so the end is stored as a number.
    EXPECT_EQ(fieldOf(sdt, 2, RecordField::LoopEnd), 1200);
}

TEST_F(CliSmpl, ImportAllAsksAboutEachFilesLoopAndTakesItWithYes) {
    const QString out = folder.path(u"out"_s);
    ASSERT_EQ(runSondrelCli({u"export-all"_s, sdt, out, u"--smpl"_s}).exitCode, 0);
    // Runs without --yes, so exit code 0 shows that files just exported raise no question. That
    // includes sound 3, whose file has no loop while its record holds a start of 800.
    const CliRun same = runSondrelCli({u"import-all"_s, sdt, out});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.startsWith(u"Nothing changed"_s)) << same.out.toStdString();

    // The second sound's samples, looped from frame 50 to 250 in a sample editor.
    const QByteArray samples = readFileBytes(folder.path(u"wil.raw"_s)).mid(4000, 1000);
    folder.write(u"out/0002.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 22050, 16)) +
                                         chunk("data", samples) + smplChunk(22050, {50, 250})));
    const QByteArray before = readFileBytes(sdt);
    const CliRun refused = runSondrelCli({u"import-all"_s, sdt, out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(readFileBytes(sdt), before);

    const CliRun taken = runSondrelCli({u"import-all"_s, sdt, out, u"--yes"_s});
    ASSERT_EQ(taken.exitCode, 0) << taken.err.toStdString();
    EXPECT_TRUE(taken.err.contains(u"'0002.wav' has a loop from 100 to 500. Use it?"_s))
        << taken.err.toStdString();
    EXPECT_EQ(taken.out, u"1 loop points changed, 2 unchanged\n"_s);
    EXPECT_EQ(fieldOf(sdt, 1, RecordField::LoopStart), 100);
    EXPECT_EQ(fieldOf(sdt, 1, RecordField::LoopEnd), 500);
}

} // namespace

} // namespace sondrel
