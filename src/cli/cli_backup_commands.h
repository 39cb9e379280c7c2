#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace sondrel {

// Runs backup, restore and restore-all; nothing when the arguments name another command. A wrong
// usage gives 2, and the caller shows the usage.
std::optional<int> runBackupCommands(const QStringList &arguments, const QString &programFolder,
                                     FILE *out, FILE *err);

} // namespace sondrel
