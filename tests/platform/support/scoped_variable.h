#pragma once

#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace sondrel::platform {

// Sets an environment variable (UTF-8 value) for a scope and puts back what was there before.
// Windows calls read the process's own block, so the change goes there, not to a runtime copy.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const std::string &value) : name(name) {
#ifdef _WIN32
        char buffer[32768];
        const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
        if (length > 0 && length < sizeof buffer)
            previous = std::string(buffer, length);
        SetEnvironmentVariableA(name, value.c_str());
#else
        if (const char *old = std::getenv(name))
            previous = old;
        setenv(name, value.c_str(), 1);
#endif
    }
    ~ScopedVariable() {
#ifdef _WIN32
        SetEnvironmentVariableA(name, previous ? previous->c_str() : nullptr);
#else
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
#endif
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *name;
    std::optional<std::string> previous;
};

// The variable naming the user's temporary folder.
#ifdef _WIN32
inline constexpr const char *tempVariable = "TMP";
#else
inline constexpr const char *tempVariable = "TMPDIR";
#endif

} // namespace sondrel::platform
