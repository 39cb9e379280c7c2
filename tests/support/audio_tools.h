#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace sondrel {

// Runs a sound tool (sox, ffmpeg) that makes a test file; fails the test when it does not succeed.
// Returns what the tool wrote to standard output, for files it streams.
inline QByteArray runAudioTool(const QString &program, const QStringList &arguments) {
    QProcess tool;
    tool.start(program, arguments);
    const bool done = tool.waitForFinished(60000);
    EXPECT_TRUE(done && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

// 16-bit little-endian samples.
inline std::vector<int16_t> samples16(const QByteArray &bytes) {
    std::vector<int16_t> samples(static_cast<std::size_t>(bytes.size() / 2));
    for (qsizetype i = 0; i < qsizetype(samples.size()); ++i)
        samples[std::size_t(i)] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

inline QByteArray bytes16(const std::vector<int16_t> &samples) {
    QByteArray bytes;
    for (const int16_t s : samples) {
        bytes.append(char(s & 0xFF));
        bytes.append(char((s >> 8) & 0xFF));
    }
    return bytes;
}

// How often a tone crosses zero upwards per second: its frequency.
inline double measuredFrequency(const std::vector<int16_t> &samples, int rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings * double(rate) / double(samples.size());
}

// A sine tone at full scale / 2, as 16-bit samples.
inline std::vector<int16_t> tone(double frequency, int rate, int frames) {
    std::vector<int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] =
            int16_t(std::lround(16000 * std::sin(2 * M_PI * frequency * i / rate)));
    return samples;
}

} // namespace sondrel
