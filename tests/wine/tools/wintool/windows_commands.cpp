/*
 * Implements the commands that look up windows and report their state and geometry as JSON lines.
 * Apart from the screen query, each handler parses its arguments into Args, asks the system,
 * prints and returns an exit code. The two searching commands share filterFrom and printWindows,
 * so they take the same criteria and report in the same form.
 */
#include <windows.h>

#include "args.h"
#include "commands.h"
#include "output.h"
#include "window_query.h"

namespace wintool {
namespace {

WindowFilter filterFrom(const Args& args) {
    WindowFilter f;
    f.title = args.option(L"title");
    f.className = args.option(L"class");
    f.pid = static_cast<DWORD>(args.number(L"pid", 0));
    f.includeHidden = args.has(L"hidden");
    // The hidden flag alone is refused, since it widens the search instead of narrowing it. A pid
    // of 0 means no pid criterion.
    if (f.title.empty() && f.className.empty() && f.pid == 0)
        throw UsageError("give --title, --class or --pid");
    return f;
}

int printWindows(const std::vector<HWND>& windows) {
    for (HWND w : windows) {
        JsonLine line;
        describe(line, w);
        line.print();
    }
    return windows.empty() ? 1 : 0;
}

}  // namespace

int findCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv, {L"hidden"});
    return printWindows(topLevelWindows(filterFrom(args)));
}

int waitWindowCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv, {L"hidden"});
    const WindowFilter filter = filterFrom(args);
    const ULONGLONG deadline =
        GetTickCount64() + static_cast<ULONGLONG>(args.number(L"timeout-ms", 10000));
    for (;;) {
        const auto found = topLevelWindows(filter);
        // Searching before testing the deadline means that even a time-out of 0 looks once. On
        // expiry the empty list prints nothing and gives 1.
        if (!found.empty() || GetTickCount64() >= deadline) return printWindows(found);
        Sleep(50);
    }
}

int childrenCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND parent = args.window(0);
    if (!IsWindow(parent)) return 1;
    for (HWND child : descendants(parent)) {
        JsonLine line;
        describe(line, child);
        // Extends the line that describe began. The mask undoes the sign extension of the LONG
        // style: 0x80000000 prints as 2147483648, not as a negative number.
        line.handle("parent", GetParent(child))
            .number("id", GetDlgCtrlID(child))
            .number("style",
                    static_cast<long long>(GetWindowLongW(child, GWL_STYLE)) & 0xFFFFFFFFLL)
            .print();
    }
    return 0;
}

int rectCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    RECT r{};
    // describe does not report a failed GetWindowRect, so the call is tried here first to turn
    // failure into exit code 1.
    if (!IsWindow(window) || !GetWindowRect(window, &r)) return 1;
    JsonLine line;
    describe(line, window);
    line.print();
    return 0;
}

int clientOriginCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    POINT origin{0, 0};
    RECT client{};
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    if (!IsWindow(window) || !ClientToScreen(window, &origin) || !GetClientRect(window, &client))
        return 1;
    JsonLine()
        .handle("hwnd", window)
        .number("x", origin.x)
        .number("y", origin.y)
        .number("width", client.right)
        .number("height", client.bottom)
        .print();
    return 0;
}

int foregroundCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    if (!args.positional().empty()) {
        const HWND window = args.window(0);
        if (!IsWindow(window)) return 1;
        SetForegroundWindow(window);
        SetActiveWindow(window);
    }
    // Windows may refuse a foreground change, so the outcome is read back. With an argument, the
    // exit code is 0 only if that window is now in front; without one it is 0 even when no window
    // is.
    const HWND now = GetForegroundWindow();
    JsonLine line;
    if (now != nullptr)
        describe(line, now);
    else
        line.handle("hwnd", nullptr);
    line.print();
    return args.positional().empty() || now == args.window(0) ? 0 : 1;
}

int screenCommand(int, wchar_t**) {
    JsonLine()
        .number("width", GetSystemMetrics(SM_CXSCREEN))
        .number("height", GetSystemMetrics(SM_CYSCREEN))
        .print();
    return 0;
}

}  // namespace wintool
