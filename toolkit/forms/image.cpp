#include "image.h"

#include "child_bounds.h"

#include <windowsx.h>

namespace ocutwin {

namespace {
constexpr wchar_t kClassName[] = L"OcutwinImage";

// The MK_ flags a mouse message would carry now.
WPARAM keysDown() {
    const struct {
        int key;
        WPARAM flag;
    } keys[] = {{VK_SHIFT, MK_SHIFT},
                {VK_CONTROL, MK_CONTROL},
                {VK_LBUTTON, MK_LBUTTON},
                {VK_RBUTTON, MK_RBUTTON},
                {VK_MBUTTON, MK_MBUTTON}};
    WPARAM down = 0;
    for (const auto& k : keys)
        if (GetKeyState(k.key) < 0) down |= k.flag;
    return down;
}
}  // namespace

TImage::TImage(std::string name, HWND parent) : TControl(std::move(name)) {
    registerClass(kClassName, CS_DBLCLKS);
    create(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, 0, parent);
}

void TImage::setBounds(int left, int top, int width, int height) {
    // The surface first: if it cannot be made, the window keeps its size too.
    resizeSurface(width, height);
    TControl::setBounds(left, top, surface_.width(), surface_.height());
}

void TImage::setSize(int width, int height) {
    resizeSurface(width, height);
    SetWindowPos(handle(), nullptr, 0, 0, surface_.width(), surface_.height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TImage::rescale(int, int) {}

void TImage::resizeSurface(int width, int height) {
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    if (width == surface_.width() && height == surface_.height()) return;
    surface_.setSize(width, height);
    // What a picture-less preview shows: the face colour of the window around it.
    const RECT all{0, 0, width, height};
    FillRect(surface_.canvasHandle(), &all, GetSysColorBrush(COLOR_BTNFACE));
}

void TImage::invalidate() {
    InvalidateRect(handle(), nullptr, FALSE);
}

void TImage::showFrom(HDC source) {
    BitBlt(surface_.canvasHandle(), 0, 0, surface_.width(), surface_.height(), source, 0, 0,
           SRCCOPY);
    invalidate();
}

void TImage::paint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(handle(), &ps);
    if (dc) {
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, surface_.canvasHandle(),
               r.left, r.top, SRCCOPY);
    }
    EndPaint(handle(), &ps);
}

void TImage::buttonDown(MouseButton button, WPARAM wp, LPARAM lp, bool doubleClick) {
    if (button == MouseButton::Left) {
        SetCapture(handle());
        captured_ = GetCapture() == handle();
    }
    if (onMouseDown)
        onMouseDown(button, shiftStateOf(wp, doubleClick), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

void TImage::buttonUp(MouseButton button, WPARAM wp, LPARAM lp) {
    if (button == MouseButton::Left) {
        // Cleared first: the release below must not end the drag a second time.
        captured_ = false;
        if (GetCapture() == handle()) ReleaseCapture();
    }
    if (onMouseUp) onMouseUp(button, shiftStateOf(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

// Whoever takes the mouse away (an error box, another window, a release of the capture) takes
// the button-up with it: the left drag ends here as if the button had come up where the pointer
// is now.
void TImage::captureLost() {
    if (!captured_) return;
    captured_ = false;
    const DWORD at = GetMessagePos();
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ScreenToClient(handle(), &p);
    if (onMouseUp) onMouseUp(MouseButton::Left, shiftStateOf(keysDown()), p.x, p.y);
}

LRESULT TImage::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            // Someone sized the window directly (SetWindowPos): keep the surface in step.
            resizeSurface(LOWORD(lp), HIWORD(lp));
            return 0;
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            const LRESULT r = defaultProc(msg, wp, lp);  // sends WM_SIZE and WM_MOVE
            if ((pos->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE)) {
                notifyParentOfBounds(handle());
            }
            return r;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            buttonDown(MouseButton::Left, wp, lp, msg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            buttonDown(MouseButton::Right, wp, lp, msg == WM_RBUTTONDBLCLK);
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            buttonDown(MouseButton::Middle, wp, lp, msg == WM_MBUTTONDBLCLK);
            return 0;
        case WM_LBUTTONUP:
            buttonUp(MouseButton::Left, wp, lp);
            return 0;
        case WM_RBUTTONUP:
            buttonUp(MouseButton::Right, wp, lp);
            return 0;
        case WM_MBUTTONUP:
            buttonUp(MouseButton::Middle, wp, lp);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lp) != handle()) captureLost();
            return 0;
        case WM_MOUSEMOVE:
            if (onMouseMove) onMouseMove(shiftStateOf(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            return 0;
        default:
            return defaultProc(msg, wp, lp);
    }
}

}  // namespace ocutwin
