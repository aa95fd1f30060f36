// Windows of other processes: finding and describing them, and what the system says about
// activation, focus, the screen and where a window's frame parts are.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "wintool.h"

namespace wintool {

// Finds windows by class, process or title, reads their properties and reports them as JSON lines.
// A command turns its arguments into a WindowFilter or a window handle, topLevelWindows or
// descendants gathers the handles, and describe writes the fields that the listing commands share.
// Text and hit tests are asked of the window by message with a timeout, so a hung program delays a
// command but does not block it for good. Nothing is cached between calls: a window may change or
// vanish between two queries. Commands return 0 on success and 1 when nothing was found or a query
// failed.
std::wstring windowClass(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Asks the window by message, because GetWindowTextW does not fetch the text of a control in
// another process. It takes two round trips: the length, then the text. For "abc" the length is 3,
// the buffer holds 4 to fit the terminating null, and the result is cut back to the 3 characters
// copied. A failed or timed-out send gives an empty string, which callers cannot tell from a
// window without text.
std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                             &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kMessageTimeoutMs, &copied))
        return {};
    text.resize(copied);
    return text;
}

DWORD windowProcess(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

namespace {

struct TopLevelSearch {
    const WindowFilter* filter;
    std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going, so a window that fails a test is merely skipped. The
// title comes last because reading it sends messages that may each wait for the timeout; it is
// read only if the filter names a title and the other tests passed.
BOOL CALLBACK collectTopLevel(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<TopLevelSearch*>(param);
    const WindowFilter& f = *search.filter;
    if (!f.includeHidden && !IsWindowVisible(window)) return TRUE;
    if (f.pid != 0 && windowProcess(window) != f.pid) return TRUE;
    if (!f.className.empty() && windowClass(window) != f.className) return TRUE;
    if (!f.title.empty() || !f.titleEnd.empty()) {
        const std::wstring title = windowText(window);
        if (!f.title.empty() && title != f.title) return TRUE;
        // The size test must come first, or the subtraction would wrap round for a title shorter
        // than the ending. With "Book1 - Calc" (12 characters) and the ending "Calc", the
        // comparison starts at 8. An empty ending matches any title.
        if (title.size() < f.titleEnd.size() ||
            title.compare(title.size() - f.titleEnd.size(), f.titleEnd.size(), f.titleEnd) != 0)
            return TRUE;
    }
    search.found.push_back(window);
    return TRUE;
}

void collectChildren(HWND parent, std::vector<HWND>& into) {
    // GetWindow walks one level at a time, which keeps parents before their children.
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // Added before its own children are visited: a window A with child A1, followed by its
        // sibling B, gives A, A1, B.
        into.push_back(child);
        collectChildren(child, into);
    }
}

}  // namespace

// Keeps the order in which EnumWindows reports the windows, topmost first; msgboxCommand relies on
// this when it takes the first box.
std::vector<HWND> topLevelWindows(const WindowFilter& filter) {
    TopLevelSearch search{&filter, {}};
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> descendants(HWND window) {
    std::vector<HWND> all;
    collectChildren(window, all);
    return all;
}

// Adds the fields but leaves printing to the caller, so that more fields can follow on the same
// line, as in childrenCommand. If the window is gone, the rectangle stays all zero.
void describe(JsonLine& line, HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    line.handle("hwnd", window)
        .number("pid", windowProcess(window))
        .text("class", windowClass(window))
        .text("title", windowText(window))
        .flag("visible", IsWindowVisible(window) != FALSE)
        .flag("enabled", IsWindowEnabled(window) != FALSE)
        .flag("iconic", IsIconic(window) != FALSE)
        .flag("zoomed", IsZoomed(window) != FALSE)
        .rect("rect", r);
}
namespace {

WindowFilter filterFrom(const Args& args) {
    WindowFilter f;
    f.title = args.option(L"title");
    f.titleEnd = args.option(L"title-end");
    f.className = args.option(L"class");
    f.pid = static_cast<DWORD>(args.number(L"pid", 0));
    f.includeHidden = args.has(L"hidden");
    // The hidden flag alone is not enough, since it widens the search instead of narrowing it.
    if (f.title.empty() && f.titleEnd.empty() && f.className.empty() && f.pid == 0)
        throw UsageError("give --title, --title-end, --class or --pid");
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
        // The search runs before the clock is checked, so even a timeout of 0 looks once. On
        // timeout the list is empty, and printWindows prints nothing and returns 1.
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
        // The style is masked after widening because GetWindowLongW returns a signed value:
        // 0x90000000 would otherwise print as -1879048192 instead of 2415919104.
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
    if (!IsWindow(window) || !ClientToScreen(window, &origin) || !GetClientRect(window, &client))
        return 1;
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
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
    // The outcome is read back from the system, and the exit code compares that window with the
    // one asked for. Without an argument the command only reports, and succeeds even when there is
    // no foreground window.
    const HWND now = GetForegroundWindow();
    JsonLine line;
    if (now != nullptr)
        describe(line, now);
    else
        line.handle("hwnd", nullptr);
    line.print();
    return args.positional().empty() || now == args.window(0) ? 0 : 1;
}

// Activation and focus are per input queue: the foreground thread's (or, given a window, its
// thread's) active, focus and capture windows, each with its class and title.
int focusCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND foreground = GetForegroundWindow();
    HWND of = foreground;
    if (!args.positional().empty()) {
        of = args.window(0);
        if (!IsWindow(of)) return 1;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = of ? GetWindowThreadProcessId(of, nullptr) : 0;
    // Thread 0 has to be caught first, because GetGUIThreadInfo takes it to mean the foreground
    // thread.
    if (thread == 0 || !GetGUIThreadInfo(thread, &info)) return 1;
    JsonLine line;
    line.handle("foreground", foreground);
    const struct {
        const char* name;
        const char* cls;
        const char* title;
        HWND window;
    } parts[] = {{"active", "active_class", "active_title", info.hwndActive},
                 {"focus", "focus_class", "focus_title", info.hwndFocus},
                 {"capture", "capture_class", "capture_title", info.hwndCapture}};
    // A missing window still gets its three keys, with empty class and title, so the line has the
    // same shape each time.
    for (const auto& part : parts) {
        line.handle(part.name, part.window);
        line.text(part.cls, part.window ? windowClass(part.window) : L"");
        line.text(part.title, part.window ? windowText(part.window) : L"");
    }
    line.print();
    return 0;
}

int screenCommand(int, wchar_t**) {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    JsonLine()
        .number("dpi", dpi)
        .number("width", GetSystemMetrics(SM_CXSCREEN))
        .number("height", GetSystemMetrics(SM_CYSCREEN))
        .number("min_track_width", GetSystemMetrics(SM_CXMINTRACK))
        .number("min_track_height", GetSystemMetrics(SM_CYMINTRACK))
        .print();
    return 0;
}

// Where on a window the system would see a given hit-test code (HTCLOSE for the close box,
// HTCAPTION...): the centre of the band of screen points, sampled every 2 pixels over the top
// rows (48 unless --rows says otherwise), whose WM_NCHITTEST answers that code. A window draws its
// own frame under Wine without a window manager, so asking the window is the only way to know where
// it put its buttons.
int hitCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    const auto code = static_cast<LRESULT>(args.numberAt(1, "hit-test code"));
    RECT r{};
    if (!IsWindow(window) || !GetWindowRect(window, &r)) return 1;
    // The scan never goes below the window itself: with top 100 and bottom 500, the default of 48
    // rows ends it at 148.
    r.bottom = std::min<LONG>(r.bottom, r.top + static_cast<LONG>(args.number(L"rows", 48)));
    // Starts inside out, so that the first match sets all four sides. If left is still greater
    // than right after the scan, no point matched.
    RECT found{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (LONG y = r.top; y < r.bottom; y += 2) {
        for (LONG x = r.left; x < r.right; x += 2) {
            DWORD_PTR answer = 0;
            // WM_NCHITTEST takes screen coordinates, which is why the loops run over the window
            // rectangle as it is. One unanswered point ends the command, so a hung window costs
            // one timeout and not one per point.
            if (!SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG,
                                     kMessageTimeoutMs, &answer))
                return 1;
            if (static_cast<LRESULT>(answer) != code) continue;
            found.left = std::min(found.left, x);
            found.top = std::min(found.top, y);
            // The right and bottom sides are exclusive, hence the added 1: matches from x = 200 to
            // 216 give a band of 200 to 217 and a centre of 208.
            found.right = std::max(found.right, x + 1);
            found.bottom = std::max(found.bottom, y + 1);
        }
    }
    if (found.left > found.right) return 1;
    JsonLine()
        .handle("hwnd", window)
        .number("x", (found.left + found.right) / 2)
        .number("y", (found.top + found.bottom) / 2)
        .rect("band", found)
        .print();
    return 0;
}

}  // namespace wintool
