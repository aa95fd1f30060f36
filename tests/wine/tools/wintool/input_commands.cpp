#include <windows.h>

#include "args.h"
#include "commands.h"
#include "output.h"
#include "window_query.h"

namespace wintool {

int setTextCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    // The text arrives as UTF-16 already: Wine converts the UTF-8 command line for us.
    const std::wstring text = args.positional().size() > 1 ? args.at(1, "text") : L"";
    DWORD_PTR result = 0;
    if (!IsWindow(window) ||
        !SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, kMessageTimeoutMs, &result))
        return 1;
    JsonLine().handle("hwnd", window).text("text", windowText(window)).print();
    return result ? 0 : 1;
}

int postCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    const auto msg = static_cast<UINT>(args.numberAt(1, "message"));
    const auto wp = static_cast<WPARAM>(args.numberAt(2, "wparam"));
    const auto lp = static_cast<LPARAM>(args.numberAt(3, "lparam"));
    return PostMessageW(window, msg, wp, lp) ? 0 : 1;
}

int sendCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    const auto msg = static_cast<UINT>(args.numberAt(1, "message"));
    const auto wp = static_cast<WPARAM>(args.numberAt(2, "wparam"));
    const auto lp = static_cast<LPARAM>(args.numberAt(3, "lparam"));
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, msg, wp, lp, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &result))
        return 1;
    JsonLine().number("result", static_cast<long long>(result)).print();
    return 0;
}

// Moves and sizes another program's window, for shapes its own options do not allow
// (a zero width or height). The window keeps its place in the z-order and its activation.
int placeCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    const auto x = static_cast<int>(args.numberAt(1, "x"));
    const auto y = static_cast<int>(args.numberAt(2, "y"));
    const auto width = static_cast<int>(args.numberAt(3, "width"));
    const auto height = static_cast<int>(args.numberAt(4, "height"));
    if (!IsWindow(window) ||
        !SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        return 1;
    JsonLine line;
    describe(line, window);
    line.print();
    return 0;
}

}  // namespace wintool
