// A program for the platform layer's tests to start and watch: it runs while the file named by its
// argument exists, so nothing it leaves outlives its test by more than a moment. On Windows it
// keeps a window, as an editor would, and closes when asked through it.

#include <chrono>
#include <filesystem>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path whileThere(argv[1]);
#ifdef _WIN32
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SondrelWaitingProgram";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
#endif
    while (std::filesystem::exists(whileThere)) {
#ifdef _WIN32
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_CLOSE || (window != nullptr && !IsWindow(window)))
                return 0;
            DispatchMessageW(&message);
        }
#endif
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}
