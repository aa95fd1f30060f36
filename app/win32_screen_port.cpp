#include "win32_screen_port.h"

#include "bitmap_capture_buffer.h"
#include "exceptions.h"

#include <windows.h>

#include <dwmapi.h>

namespace ocutwin {

namespace {
HWND toHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}
HDC toHdc(DcHandle dc) {
    return reinterpret_cast<HDC>(dc);
}
}  // namespace

HDC canvasOf(CaptureBuffer& buffer) {
    auto* ours = dynamic_cast<BitmapCaptureBuffer*>(&buffer);
    if (!ours) throw Exception("The capture buffer has no canvas");
    return ours->canvasHandle();
}

WindowHandle Win32ScreenPort::desktopWindow() {
    return reinterpret_cast<WindowHandle>(GetDesktopWindow());
}

DcHandle Win32ScreenPort::windowDc(WindowHandle window) {
    const HDC dc = GetDC(toHwnd(window));
    if (!dc) throw Exception("Cannot get the device context of the window");
    return reinterpret_cast<DcHandle>(dc);
}

void Win32ScreenPort::releaseDc(WindowHandle window, DcHandle dc) {
    if (dc) ReleaseDC(toHwnd(window), toHdc(dc));
}

WindowHandle Win32ScreenPort::foregroundWindow() {
    return reinterpret_cast<WindowHandle>(GetForegroundWindow());
}

ScreenRect Win32ScreenPort::windowRect(WindowHandle window) {
    RECT r{};
    if (!window || !GetWindowRect(toHwnd(window), &r)) {
        throw Exception("Cannot get the rectangle of the foreground window");
    }
    return ScreenRect{r.left, r.top, r.right, r.bottom};
}

std::optional<ScreenRect> Win32ScreenPort::visibleFrame(WindowHandle window) {
    if (!window) return std::nullopt;
    // Without composition (Windows 7 with the basic theme) the window rectangle is what shows.
    BOOL composed = FALSE;
    if (FAILED(DwmIsCompositionEnabled(&composed)) || !composed) return std::nullopt;
    // In physical pixels whatever the window's DPI awareness; so are ours (per-monitor aware).
    RECT r{};
    if (FAILED(DwmGetWindowAttribute(toHwnd(window), DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r))) {
        return std::nullopt;
    }
    return ScreenRect{r.left, r.top, r.right, r.bottom};
}

std::unique_ptr<CaptureBuffer> Win32ScreenPort::createBuffer(std::int32_t width,
                                                             std::int32_t height) {
    return std::make_unique<BitmapCaptureBuffer>(width, height);
}

void Win32ScreenPort::copyScreen(DcHandle dc, std::int32_t left, std::int32_t top,
                                 CaptureBuffer& into) {
    const HDC canvas = canvasOf(into);
    const int width = into.width();
    const int height = into.height();
    if (width <= 0 || height <= 0) return;
    // Only the part on the virtual screen is copied: Wine copies nothing at all from a source
    // that reaches past the screen's edge. The rest of the buffer keeps what it held (black
    // from the start), as the same rectangle is copied on every tick.
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const RECT wanted{left, top, left + width, top + height};
    RECT part{};
    if (!IntersectRect(&part, &wanted, &screen)) return;
    // A copy that fails (a locked or switched desktop) leaves the last frame in the buffer; it
    // is not an error: this runs ten times a second and the next tick tries again.
    BitBlt(canvas, part.left - left, part.top - top, part.right - part.left, part.bottom - part.top,
           toHdc(dc), part.left, part.top, SRCCOPY);
    // The mix reads the rows next: the copy must have landed in the DIB.
    GdiFlush();
}

}  // namespace ocutwin
