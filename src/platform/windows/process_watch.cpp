#include "platform/process_watch.h"

#include <windows.h>

namespace sondrel::platform {

namespace {

HANDLE processHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

BOOL CALLBACK closeWindowOf(HWND window, LPARAM pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(pid))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

ProcessWatch::ProcessWatch(std::int64_t pid)
    : pid(pid), handle(reinterpret_cast<std::intptr_t>(
                    pid > 0 ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                          static_cast<DWORD>(pid))
                            : nullptr)) {}

ProcessWatch::~ProcessWatch() {
    if (handle != 0)
        CloseHandle(processHandle(handle));
}

bool ProcessWatch::running() const {
    return handle != 0 && WaitForSingleObject(processHandle(handle), 0) == WAIT_TIMEOUT;
}

void ProcessWatch::askToClose() {
    // Windows has no polite signal: a program is asked to close through its windows, so an
    // editor can still offer to save.
    if (running())
        EnumWindows(closeWindowOf, static_cast<LPARAM>(pid));
}

int ProcessWatch::endDescriptor() const {
    return -1;
}

} // namespace sondrel::platform
