#include "chart_window.h"

#include <string>
#include <utility>

#include "chart_painter.h"
#include "exceptions.h"
#include "gdi_handles.h"

namespace standin {

namespace {

constexpr UINT_PTR kExitTimer = 1;

}  // namespace

ChartWindow::ChartWindow(HINSTANCE instance, const Options& options, ServerContext& context)
    : context_(context) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&wc)) throw ocutwin::Exception("cannot register the window class");
    const DWORD style = options.borderless ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    const WindowPlacement& w = options.window;
    CreateWindowExW(0, kWindowClass, kWindowTitle, style, w.x, w.y, w.width, w.height, nullptr,
                    nullptr, instance, this);
    if (!hwnd_) throw ocutwin::Exception("cannot create the window");
    if (options.exitAfterMs > 0) {
        SetTimer(hwnd_, kExitTimer, static_cast<UINT>(options.exitAfterMs), nullptr);
    }
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

ChartWindow::~ChartWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void ChartWindow::invalidateCharts() const {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void ChartWindow::handToScreen() const {
    GdiFlush();
    // Wine passes a window's drawing on to the X server when the thread next waits for
    // messages, which may be after a thread that waited for this paint (with RDW_UPDATENOW)
    // has gone on to copy the screen. A wait that returns at once makes it happen now. Not a
    // PeekMessage: that answers messages sent to this thread first (a client asking whether
    // the paint is over) and only then passes the drawing on.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    // And the X server may not have drawn it yet when another client reads the screen: reading
    // one pixel of the screen is a round trip on the same connection, so once it is answered
    // the server has drawn everything sent before it.
    RECT r{};
    GetWindowRect(hwnd_, &r);
    if (HDC screen = GetDC(nullptr)) {
        GetPixel(screen, r.left, r.top);
        ReleaseDC(nullptr, screen);
    }
}

void ChartWindow::raise() {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd_);
}

void ChartWindow::quit() {
    // Posted: the sender of the command gets its answer before the window goes.
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK ChartWindow::procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self =
            static_cast<ChartWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ChartWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // Nothing may unwind into the system's frames.
    try {
        return self->onMessage(msg, wp, lp);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT ChartWindow::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            onPaint();
            return 0;
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(hwnd_, &client);
            paintSheet(reinterpret_cast<HDC>(wp), client, context_.sheet.allAngles());
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        case WM_COPYDATA:
            return onCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lp));
        case WM_TIMER:
            if (wp != kExitTimer) break;
            KillTimer(hwnd_, kExitTimer);
            exitCode_ = kExitCodeTimedOut;
            DestroyWindow(hwnd_);
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(exitCode_);
            return 0;
        case WM_NCDESTROY: {
            const HWND gone = std::exchange(hwnd_, nullptr);
            SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
            return DefWindowProcW(gone, msg, wp, lp);
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

void ChartWindow::onPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client;
    GetClientRect(hwnd_, &client);
    // A spreadsheet with much to draw takes its time (--paint-ms).
    if (const int ms = context_.sheet.paintMs(); ms > 0) Sleep(static_cast<DWORD>(ms));
    // Drawn off screen and copied in one go, so no half-drawn chart ever shows.
    {
        const auto memory = ocutwin::MemoryDc::compatibleWith(dc);
        const ocutwin::BitmapHandle bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
        if (memory.get() && bitmap.get()) {
            const ocutwin::Selection selected(memory.get(), bitmap.get());
            paintSheet(memory.get(), client, context_.sheet.allAngles());
            BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(hwnd_, &ps);
    handToScreen();
}

LRESULT ChartWindow::onCopyData(const COPYDATASTRUCT& data) {
    if (data.dwData != kCopyDataCommand || (!data.lpData && data.cbData > 0)) return FALSE;
    if (data.cbData == 0) return FALSE;
    std::string command(static_cast<const char*>(data.lpData), data.cbData);
    while (!command.empty() && command.back() == '\0') command.pop_back();
    return runControlCommand(command, context_, *this) ? TRUE : FALSE;
}

}  // namespace standin
