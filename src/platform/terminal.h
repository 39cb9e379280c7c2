#pragma once

#include <cstdio>

namespace sondrel::platform {

// Whether the stream goes to a terminal (a console on Windows), where progress may be drawn over
// itself; a file or a pipe gets none.
bool isTerminal(std::FILE *stream);

} // namespace sondrel::platform
