#include "console_stop.h"

#include <atomic>

namespace standin {

namespace {

constexpr DWORD kCleanupWaitMs = 4000;

std::atomic<HWND> stopWindow{nullptr};

// Made once and kept for the life of the process: a handler thread may still wait on it.
HANDLE cleanupDone() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

BOOL WINAPI onConsoleEvent(DWORD) {
    const HWND window = stopWindow.load();
    if (!window) return FALSE;
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(cleanupDone(), kCleanupWaitMs);
    return TRUE;
}

}  // namespace

ConsoleStop::ConsoleStop(HWND window) {
    cleanupDone();
    stopWindow.store(window);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

ConsoleStop::~ConsoleStop() {
    stopWindow.store(nullptr);
    SetEvent(cleanupDone());
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

}  // namespace standin
