#pragma once

#include "cli/command.h"

#include <vector>

namespace sondrel {

// Every command of sondrel-cli, in the order --help lists them.
const std::vector<Command> &commandTable();

// The command of that name, or none.
const Command *findCommand(const QString &name);

} // namespace sondrel
