#pragma once

#include <string>

namespace sondrel::platform {

// UTF-8 at the layer's boundary, UTF-16 for the wide Windows calls.
std::wstring wideFromUtf8(const std::string &text);
std::string utf8FromWide(const std::wstring &text);

} // namespace sondrel::platform
