#include "support/bank_fixture.h"
#include "support/cli_runner.h"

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
    SF_INFO info{};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sound == nullptr)
        return std::nullopt;
    SF_INSTRUMENT instrument{};
    const bool has =
        sf_command(sound, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE &&
        instrument.loop_count > 0;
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
        records[0].loopStart = 1000;
        records[1].loopStart = 200;
        records[1].loopEnd = 600;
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
    EXPECT_EQ(QFile(plain).size(), 44 + 4000);
    EXPECT_EQ(libraryLoop(plain), std::nullopt);
    EXPECT_EQ(libraryLoop(looped), (std::pair{500u, 2000u}));
    EXPECT_EQ(readFileBytes(looped).left(44 + 4000).mid(8), readFileBytes(plain).mid(8));

    EXPECT_EQ(runSondrelCli({u"export"_s, sdt, u"1"_s, looped, u"--smpl"_s, u"--loop"_s}).exitCode,
              2);
}

TEST_F(CliSmpl, ExportAllWritesEachSoundsLoop) {
    const QString out = folder.path(u"out"_s);
    ASSERT_EQ(runSondrelCli({u"export-all"_s, sdt, out, u"--smpl"_s}).exitCode, 0);
    const QStringList files = QDir(out).entryList({u"*.wav"_s}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(libraryLoop(QDir(out).filePath(files[0])), (std::pair{500u, 2000u}));
    EXPECT_EQ(libraryLoop(QDir(out).filePath(files[1])), (std::pair{100u, 300u}));
    // A loop that holds no frame is no loop.
    EXPECT_EQ(libraryLoop(QDir(out).filePath(files[2])), std::nullopt);
}

} // namespace

} // namespace sondrel
