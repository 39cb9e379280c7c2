#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace sondrel::platform {

// A fresh folder of the test's own under the system's temporary folder, removed with everything
// in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        root = std::filesystem::temp_directory_path() /
               ("sondrel-platform-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(root);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return root; }

private:
    std::filesystem::path root;
};

} // namespace sondrel::platform
