#pragma once

#include <QStringList>

#include <cstdio>

namespace sondrel {

// Runs sondrel-cli with its arguments (without the program name); returns the exit status.
int runCli(const QStringList &arguments, const QString &programFolder, FILE *out, FILE *err);

// What sondrel-cli writes on stderr when it is given no command.
QString missingCommandText();

} // namespace sondrel
