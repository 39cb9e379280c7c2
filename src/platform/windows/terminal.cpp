/*
 * Asks the C runtime about the stream's descriptor; any nonzero answer counts.
 */
#include "platform/terminal.h"

#include <io.h>

namespace sondrel::platform {

bool isTerminal(std::FILE *stream) {
    return _isatty(_fileno(stream)) != 0;
}

} // namespace sondrel::platform
