#pragma once

namespace sondrel {

struct CommandRun;

// waveform: draws the sound, with its loop region, into a PNG file.
int runWaveform(CommandRun &run);

} // namespace sondrel
