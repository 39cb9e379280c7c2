#pragma once

#include "store/file_ops.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace sondrel {

// Runs work in a child process that dies by SIGKILL at its step-th file step, as a kill or a
// power cut would stop a change there; work answers whether its change succeeded. Returns the
// child's wait status.
template <typename Work> int runKilledAtStep(int step, Work work) {
    const pid_t child = fork();
    if (child == 0) {
        FileOps dying;
        int at = 0;
        dying.faultHook = [&] {
            if (++at == step)
                raise(SIGKILL);
            return 0;
        };
        _exit(work(dying) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace sondrel
