#pragma once

#include <filesystem>

namespace sondrel::platform {

// Puts from in the place of to in one step and makes the step durable as far as the platform
// can: a program that opens to sees the old file or the new one, never neither. 0 or an errno
// value.
int replaceFile(const std::filesystem::path &from, const std::filesystem::path &to);

// Makes a folder's entries (files created, renamed or removed in it) durable. 0 or an errno
// value; a file system that cannot flush a folder is no failure.
int flushFolder(const std::filesystem::path &folder);

} // namespace sondrel::platform
