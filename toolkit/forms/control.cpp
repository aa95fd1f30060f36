#include "control.h"

#include "form_scaling.h"

namespace ocutwin {

void TControl::setBounds(int left, int top, int width, int height) {
    SetWindowPos(handle(), nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

RECT TControl::boundsInParent() const {
    RECT r{};
    GetWindowRect(handle(), &r);
    const HWND parent = GetParent(handle());
    if (parent && (GetWindowLongPtrW(handle(), GWL_STYLE) & WS_CHILD)) {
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
    setBounds(s(r.left), s(r.top), s(r.right - r.left), s(r.bottom - r.top));
}

}  // namespace ocutwin
