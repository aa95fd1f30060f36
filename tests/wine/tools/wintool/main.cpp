// wintool: what the end-to-end tests cannot do from the X side. Under Xvfb there is no window
// manager, so activation, window lookup and the texts of controls and message boxes are read
// from inside the Wine prefix with the Windows API.
//
//   wintool <command> [args...]      one JSON object per output line
#include <windows.h>

#include <cwchar>
#include <string>

#include "wintool.h"

namespace {

struct Command {
    const wchar_t* name;
    int (*run)(int, wchar_t**);
    const char* usage;
};

constexpr Command kCommands[] = {
    {L"find", wintool::findCommand,
     "find [--title T] [--title-end T] [--class C] [--pid P] [--hidden]"},
    {L"wait-window", wintool::waitWindowCommand,
     "wait-window [--title T] [--title-end T] [--class C] [--pid P] [--timeout-ms N]"},
    {L"children", wintool::childrenCommand, "children HWND"},
    {L"rect", wintool::rectCommand, "rect HWND"},
    {L"client-origin", wintool::clientOriginCommand, "client-origin HWND"},
    {L"foreground", wintool::foregroundCommand, "foreground [HWND]"},
    {L"focus", wintool::focusCommand, "focus [HWND]"},
    {L"screen", wintool::screenCommand, "screen"},
    {L"hit", wintool::hitCommand, "hit HWND HITTEST-CODE [--rows N]"},
    {L"edit-advances", wintool::editAdvancesCommand, "edit-advances HWND TEXT"},
    {L"text-extent", wintool::textExtentCommand,
     "text-extent FACE HEIGHT [--charset N] [--text T]"},
    {L"settext", wintool::setTextCommand, "settext HWND TEXT"},
    {L"post", wintool::postCommand, "post HWND MSG WPARAM LPARAM"},
    {L"send", wintool::sendCommand, "send HWND MSG WPARAM LPARAM"},
    {L"place", wintool::placeCommand, "place HWND X Y WIDTH HEIGHT"},
    {L"show", wintool::showCommand, "show HWND SW"},
    {L"msgbox", wintool::msgboxCommand, "msgbox [--pid P] [--wait-ms N] [--all] [--press]"},
    {L"resources", wintool::resourcesCommand, "resources PID"},
    {L"hrtext", wintool::hrTextCommand, "hrtext HRESULT"},
    {L"launch", wintool::launchCommand, "launch [--show SW] PROGRAM"},
    {L"standin", wintool::standinCommand, "standin COMMAND [WORDS...]"},
    {L"caption-icon", wintool::captionIconCommand, "caption-icon HWND EXE"},
};

// Per-monitor aware, like the programs it looks at: rectangles and screen sizes are then the
// physical pixels they are in, whatever the screen's pixels per inch.
void beDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
    SetProcessDPIAware();
}

int usage() {
    std::string text = "usage:";
    for (const Command& c : kCommands) text += std::string("\n  wintool ") + c.usage;
    wintool::complain(text);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    beDpiAware();
    if (argc < 2) return usage();
    for (const Command& c : kCommands) {
        if (std::wcscmp(argv[1], c.name) != 0) continue;
        try {
            return c.run(argc - 2, argv + 2);
        } catch (const wintool::UsageError& e) {
            wintool::complain(std::string(e.what()) + "\nusage: wintool " + c.usage);
            return 2;
        }
    }
    return usage();
}
