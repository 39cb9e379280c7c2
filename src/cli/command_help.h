#pragma once

#include "cli/command.h"

#include <QStringList>

#include <vector>

namespace sondrel {

// A form as its usage line shows it: the command's name, its arguments and its options.
QString formLine(const Command &command, const Form &form);

// The usage lines of a command, or of the program when there is none, for a usage error.
QString usageLines(const Command *command);

// What --help shows: every command of the table with its forms and help, every option.
QString helpText(const std::vector<Command> &commands);

} // namespace sondrel
