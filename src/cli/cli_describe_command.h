#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

namespace sondrel {

// Runs describe BANK.sdt N [TEXT]: names sound N in the user's description file, or gives it back
// its shipped name without TEXT. Nothing when the arguments name another command; a wrong usage
// gives 2, and the caller shows the usage.
std::optional<int> runDescribeCommand(const QStringList &arguments, const QString &programFolder,
                                      FILE *err);

} // namespace sondrel
