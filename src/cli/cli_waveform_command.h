#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace sondrel {

// Runs waveform BANK.sdt N OUT.png [--width W] [--height H]: draws sound N, with its loop region,
// into a PNG file. Nothing when the arguments name another command; a wrong usage gives 2, and
// the caller shows the usage.
std::optional<int> runWaveformCommand(const QStringList &arguments, const QString &programFolder,
                                      FILE *err);

} // namespace sondrel
