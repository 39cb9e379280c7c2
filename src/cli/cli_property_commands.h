#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace sondrel {

// pitch, variation and loop: the property dialogs' changes from the command line.
bool isPropertyCommand(const QString &command);

// Runs one with its arguments (the command first); the exit status, or nothing when the usage is
// wrong.
std::optional<int> runPropertyCommand(const QStringList &arguments, const QString &programFolder,
                                      FILE *err);

} // namespace sondrel
