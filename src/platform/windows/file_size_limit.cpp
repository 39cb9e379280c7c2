#include "platform/file_size_limit.h"

namespace sondrel::platform {

void failWritesPastFileSizeLimit() {
    // Windows has no such limit: a write past what the disk takes fails on its own.
}

} // namespace sondrel::platform
