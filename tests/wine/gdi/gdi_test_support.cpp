#include "gdi_test_support.h"

#include "callback_guard.h"

#include <cstdio>
#include <exception>

// The application object shows callback errors in a box; these tests run without one. A weak
// stand-in, so that the real one wins wherever it is linked in.
__attribute__((weak)) void ocutwin::reportCallbackError(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "callback error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "callback error\n");
    }
}

namespace ocutwin::test {

bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        pumpPending();
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void pumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

Bgr patternPixel(int x, int y) {
    return Bgr{static_cast<std::uint8_t>(x * 7 + y * 3 + 11),
               static_cast<std::uint8_t>((x * 5) ^ (y * 11)),
               static_cast<std::uint8_t>(x * 13 + y * 17 + 40)};
}

namespace {
constexpr wchar_t kPatternClass[] = L"OcutwinTestPattern";
constexpr wchar_t kHostClass[] = L"OcutwinTestHost";

void registerOnce(const wchar_t* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}
}  // namespace

PatternWindow::PatternWindow(const RECT& rect) : rect_(rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    pixels_.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bgr p = patternPixel(x, y);
            pixels_[static_cast<std::size_t>(y) * width + x] =
                p.blue | (p.green << 8) | (std::uint32_t{p.red} << 16);
        }
    }
    registerOnce(kPatternClass, &PatternWindow::proc, nullptr);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPatternClass, L"pattern", WS_POPUP,
                            rect.left, rect.top, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    UpdateWindow(hwnd_);
}

PatternWindow::~PatternWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    pumpPending();
}

LRESULT CALLBACK PatternWindow::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<PatternWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_PAINT) {
        self->paint();
        return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void PatternWindow::paint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd_, &ps);
    const int width = rect_.right - rect_.left;
    const int height = rect_.bottom - rect_.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels_.data(), &info,
                      DIB_RGB_COLORS);
    EndPaint(hwnd_, &ps);
}

HostWindow::HostWindow(const RECT& rect) {
    registerOnce(kHostClass, &DefWindowProcW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kHostClass, L"host", WS_POPUP | WS_CLIPCHILDREN,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

HostWindow::~HostWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    pumpPending();
}

}  // namespace ocutwin::test
