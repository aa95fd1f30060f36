// The pixels per inch a window is shown at. Per-monitor aware, a window on a 150 % screen is
// drawn at 144; the system says so through GetDpiForWindow (Windows 10 1607 and later) and, on
// older systems, every window takes the system's density of the screen device context.
#pragma once

#include <windows.h>

namespace ocutwin {

constexpr int kDesignDpi = 96;

int windowDpi(HWND window);

}  // namespace ocutwin
