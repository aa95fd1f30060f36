#include "image.h"

#include "exceptions.h"

namespace ocutwin {

namespace {
constexpr wchar_t kClassName[] = L"OcutwinImage";
}  // namespace

TImage::TImage(const CreateArgs& args) : TControl(args.name) {
    // A DC of its own: a frame goes onto the window without a repaint's round trips.
    registerClass(kClassName, CS_DBLCLKS | CS_OWNDC);
    // Made empty, then sized: the surface comes with the size, and may fail.
    CreateArgs empty = args;
    empty.width = empty.height = 0;
    createControl(kClassName, empty, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    screen_ = WindowDc(handle());
    if (!screen_) throw Exception("Cannot get the device context of the preview");
    setBounds(args.left, args.top, args.width, args.height);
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

void TImage::present() {
    BitBlt(screen_.get(), 0, 0, surface_.width(), surface_.height(), surface_.canvasHandle(), 0, 0,
           SRCCOPY);
}

void TImage::onPaint(HDC dc, const RECT& r) {
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, surface_.canvasHandle(), r.left,
           r.top, SRCCOPY);
}

// Someone sized the window directly (SetWindowPos): keep the surface in step.
void TImage::onSize(int width, int height) {
    resizeSurface(width, height);
}

void TImage::onMouseButtonDown(MouseButton button, POINT at, unsigned shiftState) {
    if (button == MouseButton::Left) {
        SetCapture(handle());
        captured_ = GetCapture() == handle();
    }
    if (onMouseDown) onMouseDown(button, shiftState, at.x, at.y);
}

void TImage::onMouseButtonUp(MouseButton button, POINT at, unsigned shiftState) {
    if (button == MouseButton::Left) {
        // Cleared first: the release below must not end the drag a second time.
        captured_ = false;
        if (GetCapture() == handle()) ReleaseCapture();
    }
    if (onMouseUp) onMouseUp(button, shiftState, at.x, at.y);
}

void TImage::onMouseMotion(POINT at, unsigned shiftState) {
    if (onMouseMove) onMouseMove(shiftState, at.x, at.y);
}

// Whoever takes the mouse away (an error box, another window, a release of the capture) takes
// the button-up with it: the left drag ends here as if the button had come up where the pointer
// is now.
void TImage::onCaptureLost() {
    if (!captured_) return;
    captured_ = false;
    POINT p = messageScreenPoint();
    ScreenToClient(handle(), &p);
    if (onMouseUp) onMouseUp(MouseButton::Left, currentShiftState(), p.x, p.y);
}

}  // namespace ocutwin
