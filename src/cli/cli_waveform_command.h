#pragma once

#include "cli/command.h"

namespace sondrel {

// Large enough for any screen or page, small enough that a typo cannot ask for gigabytes.
constexpr int LargestPictureSide = 16384;

// waveform: draws sound N, with its loop region, into a PNG file, of --width by --height pixels.
int runWaveform(CommandRun &run);

} // namespace sondrel
