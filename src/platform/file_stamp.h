#pragma once

#include <cstdint>
#include <filesystem>

namespace sondrel::platform {

// What a write to a file or its replacement changes: which file the path names, its size and the
// times of its last write and of its last change, as finely as the file system keeps them. Two
// equal stamps of a path mean no write between them, but for one within the same tick of the file
// system's clock as the first.
struct FileStamp {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::int64_t size = -1; // -1 when the path is no plain file that can be examined
    std::int64_t written = 0;
    std::int64_t changed = 0;

    bool operator==(const FileStamp &) const = default;
};

FileStamp fileStamp(const std::filesystem::path &file);

} // namespace sondrel::platform
