#pragma once

// The command line lives in a library of its own that the sondrel-cli program loads: the program
// links no Qt, so --help and wrong usage answer as fast as a C tool, from texts written at build
// time by the real help printer.

namespace sondrel {

// The library's one export: runs the command line on the program's arguments and returns the exit
// status.
using RunCliEntry = int (*)(int argc, char *argv[]);
constexpr const char *RunCliSymbol = "sondrelRunCli";

} // namespace sondrel
