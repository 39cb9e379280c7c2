#pragma once

#include <filesystem>

namespace sondrel::platform {

// The folder of the running program's file, as the system records it (not the working folder
// nor argv[0]); empty when the system does not say.
std::filesystem::path runningProgramFolder();

} // namespace sondrel::platform
