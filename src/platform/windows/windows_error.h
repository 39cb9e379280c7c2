#pragma once

#include <windows.h>

namespace sondrel::platform {

// The errno value the rest of the program understands for a Windows error code.
int errnoOfWindowsError(DWORD error);

} // namespace sondrel::platform
