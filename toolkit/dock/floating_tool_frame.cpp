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
            if (wp == HTCAPTION) {
                host_.beginDrag(handle(), pointOf(lp));
                return 0;
            }
            if (wp == HTCLOSE) {
                // The system tracks the button and sends SC_CLOSE from inside this call when it
                // is released over it.
                closeButtonDown_ = true;
                const LRESULT r = defaultProc(msg, wp, lp);
                closeButtonDown_ = false;
                return r;
            }
            break;
        case WM_NCLBUTTONDBLCLK:
            if (wp == HTCAPTION) {
                host_.toggleDocking();
                return 0;
            }
            break;
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
            // No system menu from the caption: its Close would read as a close request.
            if (wp == HTCAPTION) return 0;
            break;
        case WM_SYSCOMMAND:
            switch (wp & 0xFFF0) {
                case SC_CLOSE:
                    if (closeButtonDown_) {
                        host_.closeButtonClicked();
                    } else {
                        host_.closeRequested();
                    }
                    return 0;
                case SC_MOVE:
                case SC_MINIMIZE:
                case SC_MAXIMIZE:
                case SC_KEYMENU:
                    return 0;
                default:
                    break;
            }
            break;
        case WM_CLOSE:
            host_.closeRequested();
            return 0;
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) {
                host_.floatingClientResized(SIZE{LOWORD(lp), HIWORD(lp)});
            }
            return 0;
        case WM_GETMINMAXINFO: {
            const LRESULT r = defaultProc(msg, wp, lp);
            auto& info = *reinterpret_cast<MINMAXINFO*>(lp);
            const SIZE least = outerSize(minimumClientSize());
            info.ptMinTrackSize.x = least.cx;
            info.ptMinTrackSize.y = least.cy;
            return r;
        }
        case WM_ACTIVATEAPP:
            host_.applicationActivated(wp != FALSE);
            break;
        case WM_ACTIVATE:
            host_.floatingActivated(LOWORD(wp) != WA_INACTIVE, reinterpret_cast<HWND>(lp));
            return 0;  // the focus is placed by whoever activated us
        default:
            break;
    }
    return defaultProc(msg, wp, lp);
}

}  // namespace ocutwin
