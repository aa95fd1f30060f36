// Reading windows of other processes. Texts are fetched with WM_GETTEXT (which the system
// marshals across processes) under a time-out, so that a busy program never hangs a test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wintool {

constexpr UINT kMessageTimeoutMs = 2000;

std::wstring windowClass(HWND window);
std::wstring windowText(HWND window);
DWORD windowProcess(HWND window);

// Visible top-level windows (or every one, when includeHidden) matching the non-empty criteria.
struct WindowFilter {
    std::wstring title;
    std::wstring titleEnd;  // the title ends with this
    std::wstring className;
    DWORD pid = 0;
    bool includeHidden = false;
};
std::vector<HWND> topLevelWindows(const WindowFilter& filter);

// Every descendant of a window, parents before their children.
std::vector<HWND> descendants(HWND window);

class JsonLine;
// hwnd, pid, class, title, visible, enabled and the screen rectangle.
void describe(JsonLine& line, HWND window);

}  // namespace wintool
