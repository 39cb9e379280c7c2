#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace sondrel {

// Runs edit BANK.sdt N [--editor PROGRAM] [--yes]: the sound goes to a private WAV file, the
// editor (PROGRAM, else the "EditorProgram" setting) runs on it until it exits, and a changed
// file is taken back after the question. Nothing when the arguments name another command; a wrong
// usage gives 2, and the caller shows the usage.
std::optional<int> runEditCommand(const QStringList &arguments, const QString &programFolder,
                                  FILE *err);

} // namespace sondrel
