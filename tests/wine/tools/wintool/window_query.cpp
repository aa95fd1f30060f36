/*
 * Finds windows and turns a handle into JSON fields. topLevelWindows passes its filter and result
 * vector to EnumWindows through one pointer, and the callback drops a window at the first
 * criterion it misses; descendants walks the child tree instead. The filter and describe share the
 * same class, text and process readers.
 */
#include "window_query.h"

#include "output.h"

namespace wintool {

std::wstring windowClass(HWND window) {
    // Zeroed so that a failed GetClassNameW, as for a window already destroyed, yields an empty
    // string.
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                             &length))
        return {};
    // One more than the reported length, because WM_GETTEXT counts the terminating null in the
    // size it is given.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kMessageTimeoutMs, &copied))
        return {};
    // The title can change between the two messages, so the copied count decides: 10 reported but
    // 7 copied gives 7 characters.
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

BOOL CALLBACK collectTopLevel(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<TopLevelSearch*>(param);
    const WindowFilter& f = *search.filter;
    // TRUE continues the enumeration, so a miss skips only this window. The title test comes last
    // because it may have to wait for the other program to answer.
    if (!f.includeHidden && !IsWindowVisible(window)) return TRUE;
    if (f.pid != 0 && windowProcess(window) != f.pid) return TRUE;
    if (!f.className.empty() && windowClass(window) != f.className) return TRUE;
    if (!f.title.empty() || !f.titleEnd.empty()) {
        const std::wstring title = windowText(window);
        if (!f.title.empty() && title != f.title) return TRUE;
        // The size test keeps the unsigned subtraction from wrapping. An empty titleEnd compares
        // zero characters and passes.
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
        into.push_back(child);
        collectChildren(child, into);
    }
}

}  // namespace

std::vector<HWND> topLevelWindows(const WindowFilter& filter) {
    TopLevelSearch search{&filter, {}};
    // EnumWindows returns only after its last callback, so the pointer to a local stays valid.
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> descendants(HWND window) {
    std::vector<HWND> all;
    collectChildren(window, all);
    return all;
}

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

}  // namespace wintool
