/*
 * Follows a process through a pidfd where the kernel gives one, otherwise through its bare id. The
 * constructor settles which: handle is -1 without a descriptor, and pid becomes 0 if the process
 * is then already gone.
 */
#include "platform/process_watch.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sondrel::platform {

namespace {

int openProcessDescriptor(std::int64_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    (void)pid;
    return -1;
#endif
}

bool processExists(std::int64_t pid) {
    // Signal 0 delivers nothing and only tests the id; EPERM means the process exists but may not
    // be signalled by us.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

ProcessWatch::ProcessWatch(std::int64_t pid)
    : pid(pid), handle(pid > 0 ? openProcessDescriptor(pid) : -1) {
    // Without a descriptor the id is all there is; a process already gone is never looked for.
    if (handle < 0 && (pid <= 0 || !processExists(pid)))
        this->pid = 0;
}

ProcessWatch::~ProcessWatch() {
    if (handle >= 0)
        close(static_cast<int>(handle));
}

bool ProcessWatch::running() const {
    if (handle < 0)
        return pid > 0 && processExists(pid);
    pollfd ended{static_cast<int>(handle), POLLIN, 0};
    // With a timeout of 0 this returns at once: 0 means the descriptor is not yet readable, so the
    // process still runs.
    return ::poll(&ended, 1, 0) == 0;
}

void ProcessWatch::askToClose() {
    // Also keeps a pid of 0 from reaching kill(), which would signal our own process group.
    if (!running())
        return;
#ifdef SYS_pidfd_send_signal
    if (handle >= 0 &&
        syscall(SYS_pidfd_send_signal, static_cast<int>(handle), SIGTERM, nullptr, 0) == 0)
        return;
#endif
    kill(static_cast<pid_t>(pid), SIGTERM);
}

int ProcessWatch::endDescriptor() const {
    return static_cast<int>(handle);
}

} // namespace sondrel::platform
