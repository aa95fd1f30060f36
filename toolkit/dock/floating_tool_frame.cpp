#include "floating_tool_frame.h"

#include <algorithm>

namespace ocutwin {

namespace {
constexpr wchar_t kClass[] = L"OcutwinToolFloat97";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_CONTROLPARENT;
}  // namespace

FloatingToolFrame::FloatingToolFrame(Host& host, HWND owner, const std::wstring& caption)
    : host_(host) {
    registerClass(kClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE));
    create(kClass, caption, kStyle, kExStyle, 0, 0, 0, 0, owner);
}

SIZE FloatingToolFrame::outerSize(SIZE client) {
    RECT r{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Small enough to tuck away, large enough to show the close button and a row of controls'
// corner; the controls are not reflowed, the client just clips.
SIZE FloatingToolFrame::minimumClientSize() {
    return SIZE{std::max(48, 3 * GetSystemMetrics(SM_CXSMSIZE)), 16};
}

void FloatingToolFrame::place(POINT topLeft, SIZE client) {
    const SIZE outer = outerSize(client);
    SetWindowPos(handle(), nullptr, topLeft.x, topLeft.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FloatingToolFrame::show(bool visible) {
    if (visible) {
        SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        ShowWindow(handle(), SW_HIDE);
    }
}

LRESULT FloatingToolFrame::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCLBUTTONDOWN:
            return onNonClientButtonDown(wp, lp);
        case WM_NCLBUTTONDBLCLK:
            return onNonClientDoubleClick(wp, lp);
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
            // No system menu from the caption: its Close would read as a close request.
            return wp == HTCAPTION ? 0 : defaultProc(msg, wp, lp);
        case WM_GETMINMAXINFO:
            return onMinMaxInfo(wp, lp);
        case WM_ACTIVATEAPP:
            host_.applicationActivated(wp != FALSE);
            return defaultProc(msg, wp, lp);
        default:
            return WindowBase::onMessage(msg, wp, lp);
    }
}

LRESULT FloatingToolFrame::onNonClientButtonDown(WPARAM hit, LPARAM lp) {
    if (hit == HTCAPTION) {
        host_.beginDrag(handle(), pointOf(lp));
        return 0;
    }
    if (hit != HTCLOSE) return defaultProc(WM_NCLBUTTONDOWN, hit, lp);
    // The system tracks the button and sends SC_CLOSE from inside this call when it is released
    // over it.
    closeButtonDown_ = true;
    const LRESULT r = defaultProc(WM_NCLBUTTONDOWN, hit, lp);
    closeButtonDown_ = false;
    return r;
}

LRESULT FloatingToolFrame::onNonClientDoubleClick(WPARAM hit, LPARAM lp) {
    if (hit != HTCAPTION) return defaultProc(WM_NCLBUTTONDBLCLK, hit, lp);
    host_.toggleDocking();
    return 0;
}

LRESULT FloatingToolFrame::onMinMaxInfo(WPARAM wp, LPARAM lp) {
    const LRESULT r = defaultProc(WM_GETMINMAXINFO, wp, lp);
    auto& info = *reinterpret_cast<MINMAXINFO*>(lp);
    const SIZE least = outerSize(minimumClientSize());
    info.ptMinTrackSize.x = least.cx;
    info.ptMinTrackSize.y = least.cy;
    return r;
}

void FloatingToolFrame::onSysCommand(UINT command) {
    switch (command) {
        case SC_CLOSE:
            if (closeButtonDown_) {
                host_.closeButtonClicked();
            } else {
                host_.closeRequested();
            }
            return;
        case SC_MOVE:  // the caption drag is the toolbar drag
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_KEYMENU:
            return;
        default:
            passOn();
    }
}

void FloatingToolFrame::onCloseRequest() {
    host_.closeRequested();
}

void FloatingToolFrame::onSize(int width, int height) {
    host_.floatingClientResized(SIZE{width, height});
}

void FloatingToolFrame::onActivate(bool active, bool /*minimized*/, HWND other) {
    // No passing on: the focus is placed by whoever activated us.
    host_.floatingActivated(active, other);
}

}  // namespace ocutwin
