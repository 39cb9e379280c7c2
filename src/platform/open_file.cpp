// What an open file's handle does the same on every system: closed when it goes, moved whole.
#include "platform/open_file.h"

#include <utility>

namespace sondrel::platform {

OpenFile::~OpenFile() {
    close();
}

OpenFile::OpenFile(OpenFile &&other) noexcept : handle(std::exchange(other.handle, -1)) {}

OpenFile &OpenFile::operator=(OpenFile &&other) noexcept {
    if (this != &other) {
        close();
        handle = std::exchange(other.handle, -1);
    }
    return *this;
}

bool OpenFile::isOpen() const {
    return handle != -1;
}

} // namespace sondrel::platform
