/*
 * Keeps two scroll bars and a scroll offset in step with the child windows, whose positions carry
 * the offset. Child creation, child bounds messages and resizes go through contentChanged to
 * applyLayout, which measures, sets both bars and pulls the offset back into range. Bar and wheel
 * input goes through scrollTo, which clamps but leaves the bars' visibility alone. Both paths end
 * in scrollBy, the one place that moves the children and changes the offset with them.
 */
#include "scroll_box.h"

#include <algorithm>

namespace ocutwin {

namespace {
constexpr wchar_t kClassName[] = L"OcutwinScrollBox";
constexpr int kLinePixels = 16;  // one arrow click, one wheel line

bool hasStyle(HWND window, DWORD style) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0;
}
}  // namespace

// One measurement: the client sizes are those left once the bars it calls for are shown, which may
// differ from what is on screen now.
struct TScrollBox::Layout {
    SIZE extent;
    int clientWidth;
    int clientHeight;
    bool horizontal;
    bool vertical;
};

TScrollBox::TScrollBox(const CreateArgs& args) : TControl(args.name) {
    // Windows takes a system colour as a class brush only as its index plus one.
    registerClass(kClassName, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    createControl(kClassName, args, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                  WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT);
}

SIZE TScrollBox::contentExtent() const {
    SIZE extent{0, 0};
    for (HWND child = GetWindow(handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Tests the child's own style, not IsWindowVisible, which would report every child as
        // hidden while the box or a window above it is hidden.
        if (!hasStyle(child, WS_VISIBLE)) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, handle(), reinterpret_cast<POINT*>(&r), 2);
        // Children sit at scrolled positions, so the offset is added back: a right edge at 250
        // with scrollX_ 40 counts as 290. Without children the extent stays 0 by 0 and no bar is
        // needed.
        extent.cx = std::max<LONG>(extent.cx, r.right + scrollX_);
        extent.cy = std::max<LONG>(extent.cy, r.bottom + scrollY_);
    }
    return extent;
}

TScrollBox::Layout TScrollBox::computeLayout() const {
    RECT client{};
    GetClientRect(handle(), &client);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The client area as it would be without bars.
    const int fullWidth = client.right + (hasStyle(handle(), WS_VSCROLL) ? barWidth : 0);
    const int fullHeight = client.bottom + (hasStyle(handle(), WS_HSCROLL) ? barHeight : 0);

    Layout layout{contentExtent(), fullWidth, fullHeight, false, false};
    // A bar takes room from the other direction: settle in two rounds (each only adds bars).
    for (int round = 0; round < 2; ++round) {
        // With 17-pixel bars, a full area of 200 by 100 and an extent of 190 by 120, round one
        // finds only the vertical bar needed. That leaves 183 pixels of width, so round two adds
        // the horizontal one.
        layout.horizontal = layout.extent.cx > fullWidth - (layout.vertical ? barWidth : 0);
        layout.vertical = layout.extent.cy > fullHeight - (layout.horizontal ? barHeight : 0);
    }
    layout.clientWidth = std::max(0, fullWidth - (layout.vertical ? barWidth : 0));
    layout.clientHeight = std::max(0, fullHeight - (layout.horizontal ? barHeight : 0));
    return layout;
}

void TScrollBox::contentChanged() {
    // A request during a layout or scroll is dropped, not queued.
    if (applying_ || !handle()) return;
    applyLayout();
}

void TScrollBox::applyLayout() {
    applying_ = true;
    // Clears the flag however the function is left; if it stayed set, later content changes would
    // be ignored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{applying_};

    const Layout layout = computeLayout();
    const int maxX = layout.horizontal ? layout.extent.cx - layout.clientWidth : 0;
    const int maxY = layout.vertical ? layout.extent.cy - layout.clientHeight : 0;
    const int x = std::clamp(scrollX_, 0, maxX);
    const int y = std::clamp(scrollY_, 0, maxY);

    const auto setBar = [&](int bar, bool shown, LONG extent, int page, int pos) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // The range is inclusive and the thumb stops at nMax - nPage + 1: extent 300 and page 200
        // give 299 and a last position of 100, the same limit as maxX or maxY.
        info.nMax = shown ? extent - 1 : 0;
        info.nPage = shown ? static_cast<UINT>(page) : 1;  // a page that covers the range: no bar
        info.nPos = pos;
        SetScrollInfo(handle(), bar, &info, TRUE);
        ShowScrollBar(handle(), bar, shown ? TRUE : FALSE);
    };
    setBar(SB_HORZ, layout.horizontal, layout.extent.cx, layout.clientWidth, x);
    setBar(SB_VERT, layout.vertical, layout.extent.cy, layout.clientHeight, y);
    scrollBy(x - scrollX_, y - scrollY_);
}

void TScrollBox::scrollBy(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    // Restored rather than cleared, because applyLayout calls this with the flag already set and
    // still needs it.
    const bool wasApplying = applying_;
    applying_ = true;  // the children move: their notifications are ours
    ScrollWindowEx(handle(), -dx, -dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    scrollX_ += dx;
    scrollY_ += dy;
    applying_ = wasApplying;
}

void TScrollBox::scrollTo(int x, int y) {
    const Layout layout = computeLayout();
    // A direction whose bar is not showing has a limit of 0, so it cannot be scrolled from here.
    const int maxX = hasStyle(handle(), WS_HSCROLL)
                         ? std::max(0, int(layout.extent.cx) - layout.clientWidth)
                         : 0;
    const int maxY = hasStyle(handle(), WS_VSCROLL)
                         ? std::max(0, int(layout.extent.cy) - layout.clientHeight)
                         : 0;
    x = std::clamp(x, 0, maxX);
    y = std::clamp(y, 0, maxY);
    if (x != scrollX_) SetScrollPos(handle(), SB_HORZ, x, TRUE);
    if (y != scrollY_) SetScrollPos(handle(), SB_VERT, y, TRUE);
    scrollBy(x - scrollX_, y - scrollY_);
}

void TScrollBox::onScroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Includes nTrackPos, the full 32-bit thumb position; the scroll message itself carries only
    // 16 bits.
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(handle(), bar, &info)) return;
    int pos = info.nPos;
    const int page = std::max(1, static_cast<int>(info.nPage));
    switch (request) {
        case SB_LINEUP:
            pos -= kLinePixels;
            break;
        case SB_LINEDOWN:
            pos += kLinePixels;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = info.nTrackPos;
            break;
        case SB_TOP:
            pos = info.nMin;
            break;
        case SB_BOTTOM:
            // Beyond the last reachable position, as line and page steps may be too; scrollTo
            // clamps them all.
            pos = info.nMax;
            break;
        default:
            return;
    }
    if (bar == SB_HORZ) {
        scrollTo(pos, scrollY_);
    } else {
        scrollTo(scrollX_, pos);
    }
}

void TScrollBox::onWheel(int delta, bool horizontal) {
    const int bar = horizontal ? SB_HORZ : SB_VERT;
    // Fine-grained wheels send parts of a notch, which add up here: three deltas of 50 make one
    // notch of 120 and leave 30. Division truncates toward zero, so both directions behave alike.
    wheelRemainder_ += delta;
    const int notches = wheelRemainder_ / WHEEL_DELTA;
    wheelRemainder_ %= WHEEL_DELTA;
    if (notches == 0) return;
    // Stays 3 if the setting cannot be read, which makes 48 pixels a notch.
    UINT lines = 3;
    SystemParametersInfoW(bar == SB_VERT ? SPI_GETWHEELSCROLLLINES : SPI_GETWHEELSCROLLCHARS, 0,
                          &lines, 0);
    RECT client{};
    GetClientRect(handle(), &client);
    const int step = lines == WHEEL_PAGESCROLL ? (bar == SB_VERT ? client.bottom : client.right)
                                               : static_cast<int>(lines) * kLinePixels;
    if (bar == SB_VERT) {
        scrollTo(scrollX_, scrollY_ - notches * step);  // wheel away from the user: up
    } else {
        scrollTo(scrollX_ + notches * step, scrollY_);  // tilt right: right
    }
}

void TScrollBox::onSize(int, int) {
    contentChanged();
}

LRESULT TScrollBox::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == childBoundsChangedMessage()) {
        contentChanged();
        return 0;
    }
    if (msg == WM_PARENTNOTIFY) {
        if (LOWORD(wp) == WM_CREATE) contentChanged();
        return 0;
    }
    return TControl::onMessage(msg, wp, lp);
}

}  // namespace ocutwin
