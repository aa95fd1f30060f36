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

POINT pointOf(const MSG& msg) {
    return msg.pt;
}

}  // namespace

std::optional<DragTarget> runToolDrag(HWND captureWindow, POINT start,
                                      const DragResolver& resolve) {
    const DragDepth depth;
    const CaptureScope capture(captureWindow);
    DragOutline outline;
    const int slopX = GetSystemMetrics(SM_CXDRAG);
    const int slopY = GetSystemMetrics(SM_CYDRAG);
    bool moved = false;
    POINT last = start;

    const auto track = [&](POINT cursor) {
        last = cursor;
        if (!moved && std::abs(cursor.x - start.x) <= slopX &&
            std::abs(cursor.y - start.y) <= slopY) {
            return;
        }
        moved = true;
        const DragTarget target = resolve(cursor, ctrlDown());
        outline.show(target.outline, target.docked ? kDockedOutline : kFloatingOutline);
    };
    const auto drop = [&](POINT cursor) -> std::optional<DragTarget> {
        outline.hide();
        if (!moved) return std::nullopt;
        return resolve(cursor, ctrlDown());
    };

    while (capture.held()) {
        MSG msg{};
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) return std::nullopt;
        if (got == 0) {
            // The loop above us must still see the quit.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return std::nullopt;
        }
        switch (msg.message) {
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE:
                if (GetKeyState(VK_LBUTTON) >= 0) return drop(pointOf(msg));
                track(pointOf(msg));
                break;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                return drop(pointOf(msg));
            case WM_RBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
                return std::nullopt;
            case WM_KEYDOWN:
            case WM_KEYUP:
            case WM_SYSKEYDOWN:
            case WM_SYSKEYUP:
                if (msg.wParam == VK_ESCAPE) return std::nullopt;
                if (msg.wParam == VK_CONTROL && moved) track(last);
                break;  // no key reaches a control during the drag
            case WM_CHAR:
            case WM_SYSCHAR:
                break;
            default:
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
                break;
        }
    }
    return std::nullopt;
}

bool toolDragInProgress() {
    return dragDepth > 0;
}

}  // namespace ocutwin
