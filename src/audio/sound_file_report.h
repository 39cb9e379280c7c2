#pragma once

#include <QStringList>

namespace sondrel {

struct SoundFileInfo;

// What the reader sees in a sound file, line by line ("rate: 44100"), for scripts: format, rate,
// channels, bits, frames and, for a WAV, where its chunks lie. Only for a file that isAudio().
QStringList soundFileReport(const SoundFileInfo &info);

} // namespace sondrel
