#include "win32_screen_port.h"

#include "bitmap_capture_buffer.h"
#include "exceptions.h"
#include "gdi_handles.h"

#include <algorithm>
#include <iterator>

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

HDC canvasOf(const CaptureBuffer& buffer) {
    const HDC canvas = reinterpret_cast<HDC>(buffer.surface().native);
    if (!canvas || GetObjectType(canvas) != OBJ_MEMDC) {
        throw Exception("The capture buffer has no canvas");
    }
    return canvas;
}

WindowHandle Win32ScreenPort::desktopWindow() {
    return reinterpret_cast<WindowHandle>(GetDesktopWindow());
}

DcHandle Win32ScreenPort::windowDc(WindowHandle window) {
    WindowDc dc(toHwnd(window));
    if (!dc) throw Exception("Cannot get the device context of the window");
    // The viewer's PortWindowDc owns it from here and hands it back to releaseDc.
    return reinterpret_cast<DcHandle>(dc.release());
}

void Win32ScreenPort::releaseDc(WindowHandle window, DcHandle dc) {
    WindowDc(toHwnd(window), toHdc(dc)).reset();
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

void Win32ScreenPort::awaitPaint(WindowHandle window) {
    const HWND hwnd = toHwnd(window);
    if (!hwnd) return;
    // A window that is busy or hung is copied as it is, after at most this long.
    constexpr UINT kAnswerMs = 500;
    const auto answers = [hwnd] {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                                   kAnswerMs, &ignored) != 0;
    };
    if (!answers()) return;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!answers()) return;
    BOOL composed = FALSE;
    if (SUCCEEDED(DwmIsCompositionEnabled(&composed)) && composed) DwmFlush();
}

std::unique_ptr<CaptureBuffer> Win32ScreenPort::createBuffer(std::int32_t width,
                                                             std::int32_t height) {
    return std::make_unique<BitmapCaptureBuffer>(width, height);
}

ScreenRect Win32ScreenPort::virtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return ScreenRect{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool Win32ScreenPort::copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) {
    const HDC canvas = canvasOf(into);
    const int width = copy.from.right - copy.from.left;
    const int height = copy.from.bottom - copy.from.top;
    if (width <= 0 || height <= 0 || into.width() <= 0 || into.height() <= 0) return true;
    const int band = copy.bandRows > 0 && copy.bandRows < height ? copy.bandRows : height;
    // A copy that fails (a locked or switched desktop) is not an error: this runs ten times a
    // second and the next tick tries again.
    bool copied = true;
    for (int y = 0; y < height; y += band) {
        const int rows = height - y < band ? height - y : band;
        copied = BitBlt(canvas, copy.intoLeft, copy.intoTop + y, width, rows, toHdc(dc),
                        copy.from.left, copy.from.top + y, SRCCOPY) != FALSE &&
                 copied;
    }
    // The mix reads the rows next: the copy must have landed in the DIB.
    GdiFlush();
    return copied;
}

namespace {

double nowMs() {
    LARGE_INTEGER frequency{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

// Wine makes two temporaries the size of the copied block for every BitBlt from the screen; past
// a few hundred KiB the allocator hands them fresh pages each time, and where that line falls
// depends on the largest block it has seen and on what the copy before left. On Windows each band
// is another read of the screen. So the height is measured, not assumed, and measured as the
// ticks will run it: after every height has been copied once, largest first (the allocator then
// stands as it will for every later tick), each timed copy follows a copy of its own height.
std::int32_t Win32ScreenPort::fastestBandRows(DcHandle dc, const ScreenCopy& copy,
                                              CaptureBuffer& into) {
    const int width = copy.from.right - copy.from.left;
    const int height = copy.from.bottom - copy.from.top;
    if (width <= 0 || height <= 0) return 0;
    constexpr int kTried = static_cast<int>(kTriedBandKiB.size()) + 1;
    std::int32_t candidates[kTried] = {};  // [0] = 0: the whole part at once
    int count = 1;
    for (const int kib : kTriedBandKiB) {
        const int rows = (kib * 1024) / (width * 4) > 0 ? (kib * 1024) / (width * 4) : 1;
        if (rows < height && rows != candidates[count - 1]) candidates[count++] = rows;
    }
    if (count == 1) return 0;
    ScreenCopy trial = copy;
    const auto copyIn = [&](std::int32_t rows) {
        trial.bandRows = rows;
        copyScreen(dc, trial, into);
    };
    copyIn(0);
    for (int i = count - 1; i > 0; --i) copyIn(candidates[i]);
    // The fastest of five for each, the rounds going back and forth so that a spell of other
    // load on the machine weighs on every height alike. A height twice as slow as the best
    // after the first round, or half as slow again after the second, is not tried again: the
    // rounds go to the close ones, and the slow copies are not repeated.
    double best[kTried];
    std::fill(std::begin(best), std::end(best), 1e300);
    int fastest = 0;
    for (int round = 0; round < 5; ++round) {
        const double cutoff = round == 0 ? 1e300 : (round == 1 ? 2.0 : 1.5) * best[fastest];
        for (int k = 0; k < count; ++k) {
            const int i = round % 2 == 0 ? k : count - 1 - k;
            if (best[i] > cutoff) continue;
            copyIn(candidates[i]);
            const double start = nowMs();
            copyIn(candidates[i]);
            const double spent = nowMs() - start;
            if (spent < best[i]) best[i] = spent;
        }
        for (int i = 1; i < count; ++i) {
            if (best[i] < best[fastest]) fastest = i;
        }
    }
    return candidates[fastest];
}

}  // namespace ocutwin
