#pragma once

#include <cstdint>
#include <filesystem>

namespace sondrel::platform {

// One open plain file, closed when it goes. Every operation returns 0 or an errno value; a file
// that ends before a read is satisfied fails with EIO.
class OpenFile {
public:
    enum class Access { Read, ReadWrite, CreateNew };

    OpenFile() = default;
    ~OpenFile();
    OpenFile(OpenFile &&other) noexcept;
    OpenFile &operator=(OpenFile &&other) noexcept;
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    // Anything but a plain file (a folder, a device, a FIFO) fails with EINVAL, without waiting
    // for a writer. CreateNew makes a file that must not exist yet, readable by its owner only
    // until copyOwnership.
    int open(const std::filesystem::path &path, Access access);
    bool isOpen() const;

    int readAt(std::int64_t position, char *bytes, std::int64_t count) const;
    int writeAt(std::int64_t position, const char *bytes, std::int64_t count) const;
    int truncate(std::int64_t size) const;
    // Makes the file size bytes long with its disk space allocated, so later writes cannot run
    // out of room.
    int reserve(std::int64_t size) const;
    // Flushes the file's data, and what is needed to read it back, to the disk.
    int sync() const;
    // Gives the file the owner, group and mode of another, as far as the system and the file
    // system allow.
    int copyOwnership(const std::filesystem::path &like) const;
    int close();

    // On failure, the value is the negative errno value.
    std::int64_t size() const;
    // How many names the file has (hard links); negative errno value on failure.
    int links() const;

private:
    std::intptr_t handle = -1;
};

// Removing a file that is not there is no failure.
int removeFile(const std::filesystem::path &path);

} // namespace sondrel::platform
