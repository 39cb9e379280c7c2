#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "support/scoped_globals.h"

#include <cstdint>
#include <vector>

namespace sondrel {

// Sends SDL's output to a file, to check what was played. Must be made before the first player.
class DiskAudio {
public:
    DiskAudio()
        : driver("SDL_AUDIODRIVER", "disk"),
          file("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath(QStringLiteral("played.raw")))) {
    }
    QString path() const { return dir.filePath(QStringLiteral("played.raw")); }

    // The left channel of the 16-bit stereo output; silence included.
    std::vector<int16_t> played() const {
        QFile file(path());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        std::vector<int16_t> left;
        for (qsizetype i = 0; i + 3 < bytes.size(); i += 4)
            left.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        return left;
    }

private:
    QTemporaryDir dir;
    ScopedEnvironment driver;
    ScopedEnvironment file;
};

} // namespace sondrel
