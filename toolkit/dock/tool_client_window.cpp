/*
 * Turns mouse presses and Esc on its own surface into calls on the host, and relays what its child
 * controls report to the main window. Everything else gets default handling.
 */
#include "tool_client_window.h"

namespace ocutwin {

namespace {
constexpr wchar_t kClass[] = L"OcutwinToolClient97";

bool isControlNotification(UINT msg) {
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            return true;
        default:
            return false;
    }
}
}  // namespace

ToolClientWindow::ToolClientWindow(ToolWindowHost& host, HWND parent, int x, int y, int width,
                                   int height)
    : host_(host) {
    // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK.
    registerClass(kClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE));
    create(kClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
           WS_EX_CONTROLPARENT, x, y, width, height, parent);
}

void ToolClientWindow::moveTo(HWND parent, int x, int y, int width, int height) {
    // The parent changes first because SetWindowPos reads a child's position relative to its
    // current parent.
    if (GetParent(handle()) != parent) SetParent(handle(), parent);
    SetWindowPos(handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ToolClientWindow::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_LBUTTONDOWN: {
            // The halves are signed: 0xFFFB means -5, not 65531.
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ClientToScreen(handle(), &p);
            host_.beginDrag(handle(), p);
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            host_.toggleDocking();
            return 0;
        case WM_KEYDOWN:
            if (wp == VK_ESCAPE) {
                host_.escapePressed();
                return 0;
            }
            break;
        default:
            if (isControlNotification(msg)) {
                const HWND main = host_.mainWindow();
                // Sent rather than posted, since lp may point to a structure of the sender and the
                // control needs the answer, such as the brush for a WM_CTLCOLOR message.
                if (main) return SendMessageW(main, msg, wp, lp);
            }
            break;
    }
    return defaultProc(msg, wp, lp);
}

}  // namespace ocutwin
