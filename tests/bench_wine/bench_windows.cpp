#include "bench_windows.h"

namespace ocutwin::bench {
namespace {

constexpr wchar_t kPatternClass[] = L"OcutwinBenchPattern";
constexpr wchar_t kHostClass[] = L"OcutwinBenchHost";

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

PatternWindow::PatternWindow(const RECT& rect)
    : width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Bgr p = patternPixel(x, y);
            pixels_[static_cast<std::size_t>(y) * width_ + x] =
                p.blue | (p.green << 8) | (std::uint32_t{p.red} << 16);
        }
    }
    registerOnce(kPatternClass, &PatternWindow::proc, nullptr);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPatternClass, L"pattern", WS_POPUP,
                            rect.left, rect.top, width_, height_, nullptr, nullptr,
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
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, width_, height_, 0, 0, 0, height_, pixels_.data(), &info,
                      DIB_RGB_COLORS);
    EndPaint(hwnd_, &ps);
}

PreviewHost::PreviewHost(int left, int top) {
    registerOnce(kHostClass, &DefWindowProcW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    hwnd_ =
        CreateWindowExW(WS_EX_TOOLWINDOW, kHostClass, L"preview host", WS_POPUP | WS_CLIPCHILDREN,
                        left, top, 40, 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    image_ = std::make_unique<TImage>("image", hwnd_);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
}

PreviewHost::~PreviewHost() {
    image_.reset();
    if (hwnd_) DestroyWindow(hwnd_);
    pumpPending();
}

}  // namespace ocutwin::bench
