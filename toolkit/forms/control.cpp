/*
 * Control windows are created here, and their geometry is read back and changed. Bounds are not
 * cached: each getter asks the window again, so a move made by other code shows at once. rescale
 * reads through the same path and writes through the virtual setBounds, and the resulting position
 * change is reported to the parent by onWindowPosChanged.
 */
#include "control.h"

#include "form_scaling.h"

namespace ocutwin {

UINT childBoundsChangedMessage() {
    static const UINT message = RegisterWindowMessageW(L"ocutwin.childBoundsChanged");
    return message;
}

void TControl::createControl(const wchar_t* className, const CreateArgs& args, DWORD style,
                             DWORD exStyle) {
    create(className, L"", style | args.style, exStyle | args.exStyle, args.left, args.top,
           args.width, args.height, args.parent);
}

void TControl::createSystemControl(const wchar_t* className, const CreateArgs& args, DWORD style,
                                   DWORD exStyle) {
    createSystem(className, L"", style | args.style, exStyle | args.exStyle, args.left, args.top,
                 args.width, args.height, args.parent);
}

void TControl::onWindowPosChanged(const WINDOWPOS& pos) {
    passOn();  // sends WM_SIZE and WM_MOVE first
    // Both flags set means a pure z-order, show or hide change; with either one clear the parent
    // is told.
    if ((pos.flags & (SWP_NOSIZE | SWP_NOMOVE)) == (SWP_NOSIZE | SWP_NOMOVE)) return;
    // For a top-level window GetParent may return the owner, which does not lay this window out.
    if (!(GetWindowLongPtrW(handle(), GWL_STYLE) & WS_CHILD)) return;
    if (const HWND parent = GetParent(handle()))
        SendMessageW(parent, childBoundsChangedMessage(), reinterpret_cast<WPARAM>(handle()), 0);
}

void TControl::setBounds(int left, int top, int width, int height) {
    SetWindowPos(handle(), nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

RECT TControl::boundsInParent() const {
    RECT r{};
    GetWindowRect(handle(), &r);
    const HWND parent = GetParent(handle());
    if (parent && (GetWindowLongPtrW(handle(), GWL_STYLE) & WS_CHILD)) {
        // Two points are mapped as one rectangle, so left stays below right even in a mirrored
        // parent. A window without WS_CHILD keeps screen coordinates.
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

int TControl::left() const {
    return boundsInParent().left;
}
int TControl::top() const {
    return boundsInParent().top;
}
int TControl::width() const {
    const RECT r = boundsInParent();
    return r.right - r.left;
}
int TControl::height() const {
    const RECT r = boundsInParent();
    return r.bottom - r.top;
}

bool TControl::visible() const {
    return IsWindowVisible(handle()) != FALSE;
}

void TControl::setVisible(bool visible) {
    ShowWindow(handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void TControl::rescale(int numerator, int denominator) {
    if (align_ != Align::None) return;
    const RECT r = boundsInParent();
    const auto s = [&](LONG v) { return mulDiv(v, numerator, denominator); };
    // Going from 96 to 144, left 10 becomes 15 and width 80 becomes 120.
    setBounds(s(r.left), s(r.top), s(r.right - r.left), s(r.bottom - r.top));
}

}  // namespace ocutwin
