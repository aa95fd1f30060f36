#include "tool_drag.h"

#include "drag_outline.h"

#include <cstdlib>

namespace ocutwin {

namespace {

constexpr int kDockedOutline = 1;
constexpr int kFloatingOutline = 3;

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
