#pragma once

#include <cstdint>

namespace sondrel::platform {

// A running process watched by its id. Where the system hands out a handle to the process (Windows,
// Linux's pidfd), it is taken at once, so another process given the same id later is never
// mistaken for this one.
class ProcessWatch {
public:
    // A process that is not there gives a watch that has already ended.
    explicit ProcessWatch(std::int64_t pid);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch &) = delete;
    ProcessWatch &operator=(const ProcessWatch &) = delete;

    // Looks afresh each time.
    bool running() const;
    // Asks the process to close, as the desktop would (SIGTERM; WM_CLOSE to its windows on
    // Windows); it ends in its own time.
    void askToClose();
    // A descriptor that turns readable once the process has ended, for an event loop to wait on;
    // -1 where there is none and running() must be asked instead.
    int endDescriptor() const;

private:
    std::int64_t pid;
    std::intptr_t handle;
};

} // namespace sondrel::platform
