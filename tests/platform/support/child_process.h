#pragma once

#include "platform/program_file.h"

#include <cstdint>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char **environ;
#endif

namespace sondrel::platform {

// The test's waiting program, built beside the test program.
inline std::filesystem::path waitingProgram() {
#ifdef _WIN32
    return runningProgramFolder() / "sondrel_waiting_program.exe";
#else
    return runningProgramFolder() / "sondrel_waiting_program";
#endif
}

// The waiting program started without a shell, running while the file exists. At the end of the
// scope the file goes and the program is collected, so nothing outlives the test.
class ChildProcess {
public:
    explicit ChildProcess(const std::filesystem::path &whileThere) : whileThere(whileThere) {
        const std::filesystem::path program = waitingProgram();
#ifdef _WIN32
        std::wstring commandLine =
            L"\"" + program.wstring() + L"\" \"" + whileThere.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            process = info.hProcess;
            id = info.dwProcessId;
        }
#else
        const std::string programText = program.string();
        const std::string argumentText = whileThere.string();
        char *arguments[] = {const_cast<char *>(programText.c_str()),
                             const_cast<char *>(argumentText.c_str()), nullptr};
        pid_t started = 0;
        if (posix_spawn(&started, programText.c_str(), nullptr, nullptr, arguments, environ) == 0)
            id = started;
#endif
    }
    ~ChildProcess() {
        std::error_code ignored;
        std::filesystem::remove(whileThere, ignored);
        waitForEnd();
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    std::int64_t pid() const {
        return id;
    }

    // Waits until the program has ended and collects it, so its id is free again.
    void waitForEnd() {
#ifdef _WIN32
        if (process != nullptr) {
            WaitForSingleObject(process, INFINITE);
            CloseHandle(process);
            process = nullptr;
        }
#else
        if (id > 0 && !collected) {
            int status = 0;
            waitpid(static_cast<pid_t>(id), &status, 0);
            collected = true;
        }
#endif
    }

private:
    std::filesystem::path whileThere;
    std::int64_t id = 0;
#ifdef _WIN32
    HANDLE process = nullptr;
#else
    bool collected = false;
#endif
};

} // namespace sondrel::platform
