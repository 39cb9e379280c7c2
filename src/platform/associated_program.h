#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sondrel::platform {

// A program and its arguments (UTF-8), ready to start without a shell.
struct ProgramArguments {
    std::filesystem::path program;
    std::vector<std::string> arguments;
};

// How the program Windows associates with opening files of the extension (".wav") opens the
// file: its registered open command, expanded and cut into arguments, the file in place of its
// field. Nothing when no program is associated. Only Windows has this registry: the freedesktop
// associations elsewhere are read with Qt, as files.
std::optional<ProgramArguments> associatedProgram(const std::string &extension,
                                                  const std::filesystem::path &file);

} // namespace sondrel::platform
