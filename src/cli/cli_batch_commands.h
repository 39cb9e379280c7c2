#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace sondrel {

// True for the commands of whole-bank work.
bool isBatchCommand(const QString &command);

// Runs one of them with its arguments (without the program name); returns the exit status, or
// nothing when the usage is wrong.
std::optional<int> runBatchCommand(const QStringList &arguments, const QString &programFolder,
                                   FILE *out, FILE *err);

} // namespace sondrel
