/*
 * Sets SIGXFSZ to ignored for the whole process; exec keeps it ignored.
 */
#include "platform/file_size_limit.h"

#include <csignal>

namespace sondrel::platform {

void failWritesPastFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace sondrel::platform
