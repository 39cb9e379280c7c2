/*
 * Asks isatty about the descriptor beneath a C stream; files and pipes give false.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace sondrel::platform {

bool isTerminal(std::FILE *stream) {
    return isatty(fileno(stream)) != 0;
}

} // namespace sondrel::platform
