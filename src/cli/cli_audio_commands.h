#pragma once

#include <QString>

#include <cstdio>

namespace sondrel {

// info-audio: what the import's reader sees in a sound file, for scripts.
int runInfoAudio(const QString &path, FILE *out, FILE *err);

} // namespace sondrel
