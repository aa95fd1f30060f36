#include "chart_window.h"

#include <string>

#include "chart_painter.h"
#include "gdi_handles.h"

namespace standin {

namespace {

constexpr UINT_PTR kExitTimer = 1;

}  // namespace

ChartWindow::ChartWindow(const Options& options, ServerContext& context)
    : context_(context), errors_([this](std::exception_ptr error) { logError(error); }) {
    registerClass(kWindowClass, 0, nullptr, nullptr, ClassIcon::Application);
    const DWORD style = options.borderless ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    const WindowPlacement& w = options.window;
    create(kWindowClass, kWindowTitle, style, 0, w.x, w.y, w.width, w.height, nullptr);
    if (options.exitAfterMs > 0) {
        SetTimer(handle(), kExitTimer, static_cast<UINT>(options.exitAfterMs), nullptr);
    }
    ShowWindow(handle(), SW_SHOWNORMAL);
    UpdateWindow(handle());
}

// A GUI program has no console of its own; a parent's standard error may still be there.
void ChartWindow::logError(std::exception_ptr error) const {
    const std::string message = ocutwin::callbackErrorText(error);
    const std::string text = "standin: callback error: " + message + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
    context_.log.line("callback-error message=" + message);
}

void ChartWindow::invalidateCharts() const {
    if (handle()) InvalidateRect(handle(), nullptr, FALSE);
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
    GetWindowRect(handle(), &r);
    if (const ocutwin::WindowDc screen(nullptr); screen) GetPixel(screen.get(), r.left, r.top);
}

void ChartWindow::raise() {
    SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(handle());
}

void ChartWindow::quit() {
    // Posted: the sender of the command gets its answer before the window goes.
    PostMessageW(handle(), WM_CLOSE, 0, 0);
}

LRESULT ChartWindow::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(handle(), &client);
            paintSheet(reinterpret_cast<HDC>(wp), client, context_.sheet.allAngles());
            return 0;
        }
        case WM_COPYDATA:
            return onCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lp));
        default:
            return WindowBase::onMessage(msg, wp, lp);
    }
}

void ChartWindow::onSize(int, int) {
    InvalidateRect(handle(), nullptr, FALSE);
}

void ChartWindow::onTick(UINT_PTR id) {
    if (id != kExitTimer) return WindowBase::onTick(id);
    KillTimer(handle(), kExitTimer);
    exitCode_ = kExitCodeTimedOut;
    DestroyWindow(handle());
}

void ChartWindow::onDestroyed() {
    PostQuitMessage(exitCode_);
}

void ChartWindow::onPaint(HDC dc, const RECT&) {
    RECT client;
    GetClientRect(handle(), &client);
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
