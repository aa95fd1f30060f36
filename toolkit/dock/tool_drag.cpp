#include "tool_drag.h"

#include "gdi_handles.h"

#include <cstdlib>

namespace ocutwin {

namespace {

constexpr int kDockedOutline = 1;
constexpr int kFloatingOutline = 3;

// The rubber-band rectangle of a toolbar drag: drawn with XOR straight onto the screen, so it
// needs no window of its own and drawing it a second time takes it away. Whatever is shown when
// the object goes is erased, so an exception or an early return leaves no trace on the screen.
class DragOutline {
  public:
    DragOutline() : screen_(nullptr), halftone_(makeHalftoneBrush()) {}
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;
    ~DragOutline() { hide(); }

    // Moves the outline (screen coordinates); thickness in pixels.
    void show(const RECT& rect, int thickness) {
        if (shown_ && EqualRect(&rect, &rect_) && thickness == thickness_) return;
        hide();
        rect_ = rect;
        thickness_ = thickness;
        invert(rect_, thickness_);
        shown_ = true;
    }

    void hide() {
        if (!shown_) return;
        invert(rect_, thickness_);
        shown_ = false;
    }

  private:
    // The checkerboard of classic drag rectangles: every other pixel inverted.
    static BrushHandle makeHalftoneBrush() {
        static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        const BitmapHandle pattern(CreateBitmap(8, 8, 1, 1, rows));
        return BrushHandle(pattern ? CreatePatternBrush(pattern.get()) : nullptr);
    }

    void invert(const RECT& r, int t) const {
        if (!screen_ || !halftone_) return;
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        if (w <= 0 || h <= 0) return;
        const HDC dc = screen_.get();
        const Selection brush(dc, halftone_.get());
        // Four bands that do not overlap: an overlapping corner would be inverted twice.
        PatBlt(dc, r.left, r.top, w, t, PATINVERT);
        PatBlt(dc, r.left, r.bottom - t, w, t, PATINVERT);
        if (h > 2 * t) {
            PatBlt(dc, r.left, r.top + t, t, h - 2 * t, PATINVERT);
            PatBlt(dc, r.right - t, r.top + t, t, h - 2 * t, PATINVERT);
        }
    }

    WindowDc screen_;
    BrushHandle halftone_;
    bool shown_ = false;
    RECT rect_{};
    int thickness_ = 0;
};

class CaptureScope {
  public:
    explicit CaptureScope(HWND window) : window_(window) { SetCapture(window); }
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;
    ~CaptureScope() {
        if (GetCapture() == window_) ReleaseCapture();
    }
    bool held() const { return GetCapture() == window_; }

  private:
    HWND window_;
};

int dragDepth = 0;

class DragDepth {
  public:
    DragDepth() { ++dragDepth; }
    DragDepth(const DragDepth&) = delete;
    DragDepth& operator=(const DragDepth&) = delete;
    ~DragDepth() { --dragDepth; }
};

bool ctrlDown() {
    return GetKeyState(VK_CONTROL) < 0;
}

// One drag, message by message: the pointer moves the outline, the button's release drops,
// Esc and the right button cancel, Ctrl changes the target at once.
class DragSession {
  public:
    DragSession(POINT start, const DragResolver& resolve)
        : resolve_(resolve),
          start_(start),
          last_(start),
          slopX_(GetSystemMetrics(SM_CXDRAG)),
          slopY_(GetSystemMetrics(SM_CYDRAG)) {}

    // False once the message ended the drag; result() then tells where it dropped.
    bool take(const MSG& msg) {
        switch (msg.message) {
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE:
                return pointerMoved(msg.pt);
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                return drop(msg.pt);
            case WM_RBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
                return false;
            case WM_KEYDOWN:
            case WM_KEYUP:
            case WM_SYSKEYDOWN:
            case WM_SYSKEYUP:
                return keyChanged(msg.wParam);
            case WM_CHAR:
            case WM_SYSCHAR:
                return true;  // no key reaches a control during the drag
            default:
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
                return true;
        }
    }

    // The drop target; nothing when the drag was cancelled or never moved.
    const std::optional<DragTarget>& result() const { return result_; }

  private:
    bool pointerMoved(POINT cursor) {
        // The release may have happened where we did not see it.
        if (GetKeyState(VK_LBUTTON) >= 0) return drop(cursor);
        track(cursor);
        return true;
    }

    bool keyChanged(WPARAM key) {
        if (key == VK_ESCAPE) return false;
        if (key == VK_CONTROL && moved_) track(last_);
        return true;
    }

    void track(POINT cursor) {
        last_ = cursor;
        if (!moved_ && std::abs(cursor.x - start_.x) <= slopX_ &&
            std::abs(cursor.y - start_.y) <= slopY_) {
            return;
        }
        moved_ = true;
        const DragTarget target = resolve_(cursor, ctrlDown());
        outline_.show(target.outline, target.docked ? kDockedOutline : kFloatingOutline);
    }

    bool drop(POINT cursor) {
        outline_.hide();
        if (moved_) result_ = resolve_(cursor, ctrlDown());
        return false;
    }

    const DragResolver& resolve_;
    const POINT start_;
    POINT last_;
    const int slopX_;
    const int slopY_;
    bool moved_ = false;
    DragOutline outline_;
    std::optional<DragTarget> result_;
};

}  // namespace

std::optional<DragTarget> runToolDrag(HWND captureWindow, POINT start,
                                      const DragResolver& resolve) {
    const DragDepth depth;
    const CaptureScope capture(captureWindow);
    DragSession drag(start, resolve);
    while (capture.held()) {
        MSG msg{};
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) return std::nullopt;
        if (got == 0) {
            // The loop above us must still see the quit.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return std::nullopt;
        }
        if (!drag.take(msg)) return drag.result();
    }
    return std::nullopt;
}

bool toolDragInProgress() {
    return dragDepth > 0;
}

}  // namespace ocutwin
