/*
 * Finds a window's density, falling back from the per-window call to the screen's and then to
 * kDesignDpi, so the result is positive.
 */
#include "dpi.h"

namespace ocutwin {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn getDpiForWindow() {
    // Looked up once at run time, because a static import would stop the program loading on
    // systems that lack it.
    static const auto fn = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return fn;
}

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    if (!screen) return kDesignDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int windowDpi(HWND window) {
    if (const auto fn = getDpiForWindow(); fn && window) {
        if (const UINT dpi = fn(window)) return static_cast<int>(dpi);
    }
    return screenDpi();
}

}  // namespace ocutwin
