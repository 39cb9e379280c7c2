/*
 * Runs the waveform command of the command line on a generated bank and checks the PNG it writes,
 * pixel by pixel, against the sound's own samples. The bank builder hands back the samples it
 * stored, so the expected picture is worked out from the numbers that went into the data file. A
 * second test covers the default size, an empty loop and the exit codes of refused runs.
 */
#include "audio/waveform_picture.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A GTA2 bank whose one 16-bit sound is a falling and rising ramp of the given frames, looped from
// loopStart to loopEnd bytes.
QString rampBank(const BankFolder &folder, int frames, int32_t loopStart, int32_t loopEnd,
                 std::vector<int16_t> &samples) {
    QByteArray raw;
    for (int f = 0; f < frames; ++f) {
        const auto value =
            static_cast<int16_t>(std::lround(30000 * std::sin(f * 0.013) * std::cos(f * 0.0011)));
        samples.push_back(value);
        // The low byte goes first: a value of 0x1234 is stored as 34 12.
        raw.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    }
    folder.write(u"wil.raw"_s, raw);
    TestRecord record{0, int32_t(raw.size()), 22050};
    record.loopStart = loopStart;
    record.loopEnd = loopEnd;
    return folder.write(u"wil.sdt"_s, encodeRecords(GameKind::Gta2, {record}));
}

// Maps 32767 to row 0 and -32768 to the last row. With a height of 101, silence gives 32767 * 100
// / 65535 = 49.999, so row 50.
int rowOf(int value, int height) {
    return int(std::lround((32767.0 - value) * (height - 1) / 65535.0));
}

TEST(CliWaveform, DrawsEachColumnFromItsSamplesWithTheLoopShaded) {
    BankFolder folder;
    std::vector<int16_t> samples;
    // 3,000 frames over 300 columns give exactly ten frames to a column, so column x covers frames
    // 10x to 10x + 9.
    const QString sdt = rampBank(folder, 3000, 1000, 4000, samples);
    const QString png = folder.path(u"wave.png"_s);
    const CliRun run = runSondrelCli(
        {u"waveform"_s, sdt, u"1"_s, png, u"--width"_s, u"300"_s, u"--height"_s, u"101"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(300, 101));

    const WaveColours colours = plainWaveColours();
    for (int x = 0; x < 300; ++x) {
        const auto [low, high] =
            std::minmax_element(samples.begin() + x * 10, samples.begin() + x * 10 + 10);
        for (int y = 0; y < 101; ++y) {
            // Rows count downwards, so the highest sample bounds the band at the top. Both ends
            // belong to it, which leaves a flat column one pixel of wave.
            const bool wave = y >= rowOf(*high, 101) && y <= rowOf(*low, 101);
            ASSERT_EQ(picture.pixelColor(x, y) == colours.wave, wave) << "x " << x << " y " << y;
        }
        // Bytes 1,000 to 4,000 are frames 500 to 2,000: columns 50 to 199.
        const QColor behind = x >= 50 && x < 200 ? colours.loop : colours.background;
        // The samples stay within 30000 either way, which is row 4 at the highest, so row 0 shows
        // what lies behind the wave.
        EXPECT_EQ(picture.pixelColor(x, 0), behind) << "x " << x;
    }
}

TEST(CliWaveform, DefaultSizeNoLoopAtTheEndAndRefusals) {
    BankFolder folder;
    std::vector<int16_t> samples;
    const QString sdt = rampBank(folder, 500, 1000, 1000, samples);
    const QString png = folder.path(u"wave.png"_s);
    ASSERT_EQ(runSondrelCli({u"waveform"_s, sdt, u"1"_s, png}).exitCode, 0);
    const QImage picture(png);
    EXPECT_EQ(picture.size(), QSize(1200, 240));
    // A loop of no frames is no region.
    for (int x = 0; x < 1200; x += 7)
        EXPECT_EQ(picture.pixelColor(x, 0), plainWaveColours().background) << "x " << x;

    // The folder "none" is not created, so the picture has nowhere to go.
    const QString missing = folder.path(u"none/wave.png"_s);
    // Arguments that cannot be used end with 2; a sound, bank or output folder that is not there
    // ends with 1.
    const struct {
        QStringList arguments;
        int exitCode;
    } refusals[] = {
        {{u"waveform"_s, sdt, u"1"_s}, 2},
        {{u"waveform"_s, sdt, u"1"_s, png, u"--width"_s, u"0"_s}, 2},
        {{u"waveform"_s, sdt, u"1"_s, png, u"--height"_s, u"tall"_s}, 2},
        {{u"waveform"_s, sdt, u"1"_s, png, u"--width"_s}, 2},
        {{u"waveform"_s, sdt, u"1"_s, png, u"--colour"_s}, 2},
        {{u"waveform"_s, sdt, u"2"_s, png}, 1},
        {{u"waveform"_s, folder.path(u"no.sdt"_s), u"1"_s, png}, 1},
        {{u"waveform"_s, sdt, u"1"_s, missing}, 1},
    };
    // The first run's picture is still at this path, so a refused run that touched its output
    // would show here.
    const QByteArray before = readFileBytes(png);
    for (const auto &refusal : refusals) {
        const CliRun run = runSondrelCli(refusal.arguments);
        EXPECT_EQ(run.exitCode, refusal.exitCode) << refusal.arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_EQ(readFileBytes(png), before);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(runSondrelCli({u"--help"_s}).out.contains(u"waveform BANK.sdt N OUT.png"_s));
}

} // namespace

} // namespace sondrel
