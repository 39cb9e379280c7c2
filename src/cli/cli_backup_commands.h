#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace sondrel {

// Runs backup, restore and restore-all; nothing when the arguments name another command.
std::optional<int> RunBackupCommands(const QStringList &arguments, const QString &programFolder,
                                     FILE *out, FILE *err);

// Their lines of the usage text.
extern const char BackupCommandsUsage[];

} // namespace sondrel
