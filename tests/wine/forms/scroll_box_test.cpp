/*
 * Checks a scrolling container against a child image whose size drives it. Sizing either window
 * must recompute the bars, their ranges and the scroll offset, and the offset in turn shows up as
 * the image's negated position. Tests change a size or send a scroll message, then read the
 * outcome both from the box and from Win32. Expected values are built from the client area
 * measured without bars and the system's bar sizes, so they hold for other border and bar widths.
 */
#include "scroll_box.h"

#include "gdi_test_support.h"
#include "image.h"

#include <gtest/gtest.h>

namespace ocutwin::test {
namespace {

constexpr int kBoxWidth = 240, kBoxHeight = 180;

// Reads the window style, where Windows keeps a bit for each standard bar that is showing.
bool hasBar(HWND box, DWORD style) {
    return (GetWindowLongPtrW(box, GWL_STYLE) & style) != 0;
}

class ScrollBoxTest : public ::testing::Test {
  protected:
    ScrollBoxTest() {
        box.setBounds(0, 0, kBoxWidth, kBoxHeight);
        // The image is made tiny before measuring, so no bar takes room from the client area
        // recorded below.
        image.setBounds(0, 0, 10, 10);
        RECT client{};
        GetClientRect(box.handle(), &client);
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        clientWidth = client.right;
        clientHeight = client.bottom;
    }

    // Declaration order matters: the box needs the host's handle and the image needs the box's, so
    // each is constructed after its parent.
    HostWindow host{RECT{300, 200, 300 + kBoxWidth, 200 + kBoxHeight}};
    TScrollBox box{{"ScrollBox1", host.handle()}};
    TImage image{{"image", box.clientHandle()}};
    int clientWidth = 0, clientHeight = 0;  // without bars
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
};

TEST_F(ScrollBoxTest, HasTheClassicSunkenBorder) {
    EXPECT_NE(GetWindowLongPtrW(box.handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_LT(clientWidth, kBoxWidth);
    EXPECT_LT(clientHeight, kBoxHeight);
}

// Bars show exactly in the directions in which the client area, bars included, is smaller
// than the preview; the range is the preview's size and the page the visible part.
TEST_F(ScrollBoxTest, BarsOnlyWhereThePreviewIsLarger) {
    struct Case {
        const char* what;
        int width, height;
        bool horizontal, vertical;
    };
    // The two bars depend on each other. A preview 500 wide needs the horizontal bar, which leaves
    // clientHeight - barHeight rows; a height one pixel more than that would fit without bars but
    // now needs the vertical bar too. The cases run in order on one box, so each also tests the
    // change from the one before, ending with both bars going away.
    const Case cases[] = {
        {"smaller", 100, 100, false, false},
        {"exactly the client area", clientWidth, clientHeight, false, false},
        {"one pixel wider", clientWidth + 1, 50, true, false},
        {"one pixel taller", 50, clientHeight + 1, false, true},
        {"both larger", 500, 400, true, true},
        // The horizontal bar takes room from the height: now the height does not fit.
        {"wider, and tall enough to need the room the bar takes", 500, clientHeight - barHeight + 1,
         true, true},
        {"wider, and height fits beside the bar", 500, clientHeight - barHeight, true, false},
        {"taller, and width just needs the room the bar takes", clientWidth - barWidth + 1, 400,
         true, true},
        {"taller, and width fits beside the bar", clientWidth - barWidth, 400, false, true},
        {"back to small", 20, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << ": " << c.width << "x" << c.height);
        image.setSize(c.width, c.height);
        EXPECT_EQ(hasBar(box.handle(), WS_HSCROLL), c.horizontal);
        EXPECT_EQ(hasBar(box.handle(), WS_VSCROLL), c.vertical);
        RECT client{};
        GetClientRect(box.handle(), &client);
        // A vertical bar narrows the client area and a horizontal one lowers it, hence the crossed
        // conditions.
        EXPECT_EQ(client.right, clientWidth - (c.vertical ? barWidth : 0));
        EXPECT_EQ(client.bottom, clientHeight - (c.horizontal ? barHeight : 0));
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        if (c.horizontal) {
            ASSERT_TRUE(GetScrollInfo(box.handle(), SB_HORZ, &info));
            // nMax is inclusive, so a width of 500 counted from 0 ends at 499.
            EXPECT_EQ(info.nMax - info.nMin + 1, c.width);
            EXPECT_EQ(static_cast<int>(info.nPage), client.right);
        }
        if (c.vertical) {
            ASSERT_TRUE(GetScrollInfo(box.handle(), SB_VERT, &info));
            EXPECT_EQ(info.nMax - info.nMin + 1, c.height);
            EXPECT_EQ(static_cast<int>(info.nPage), client.bottom);
        }
    }
}

TEST_F(ScrollBoxTest, ScrollingMovesThePreviewWithinTheRange) {
    image.setSize(600, 500);
    RECT client{};
    GetClientRect(box.handle(), &client);
    box.scrollTo(100, 70);
    EXPECT_EQ(box.scrollX(), 100);
    EXPECT_EQ(box.scrollY(), 70);
    EXPECT_EQ(image.left(), -100);
    EXPECT_EQ(image.top(), -70);
    EXPECT_EQ(GetScrollPos(box.handle(), SB_HORZ), 100);
    EXPECT_EQ(GetScrollPos(box.handle(), SB_VERT), 70);

    // Both ends are clamped: the largest offset is the preview's width less the visible width, and
    // a negative one becomes 0.
    box.scrollTo(100000, -5);
    EXPECT_EQ(box.scrollX(), 600 - client.right);
    EXPECT_EQ(box.scrollY(), 0);
    EXPECT_EQ(image.left(), client.right - 600) << "the right edge rests on the client edge";
    EXPECT_EQ(image.top(), 0);
}

TEST_F(ScrollBoxTest, ScrollBarRequestsScroll) {
    image.setSize(600, 500);
    SendMessageW(box.handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    RECT client{};
    GetClientRect(box.handle(), &client);
    // From 0, one page is the visible height, well short of the end of a 500 pixel preview, so no
    // clamping hides the step.
    EXPECT_EQ(box.scrollY(), client.bottom);
    SendMessageW(box.handle(), WM_VSCROLL, SB_LINEUP, 0);
    // A line must be smaller than a page, but its exact size is left open.
    EXPECT_LT(box.scrollY(), client.bottom);
    EXPECT_GT(box.scrollY(), 0);
    // SB_BOTTOM and SB_TOP share their values with SB_RIGHT and SB_LEFT, so here they mean the two
    // horizontal ends.
    SendMessageW(box.handle(), WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(box.scrollX(), 600 - client.right);
    SendMessageW(box.handle(), WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(box.scrollX(), 0);
    EXPECT_EQ(image.left(), 0);
}

// The wheel over the preview reaches the box through the preview's default handling.
TEST_F(ScrollBoxTest, WheelScrollsVertically) {
    image.setSize(600, 2000);
    // The delta travels as a signed 16-bit value in the high word, negative for scrolling down.
    // The point is in screen coordinates, ten pixels in from the corner of the host's rectangle.
    SendMessageW(image.handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(310, 210));
    const int afterOneNotch = box.scrollY();
    EXPECT_GT(afterOneNotch, 0);
    EXPECT_EQ(box.scrollX(), 0);
    EXPECT_EQ(image.top(), -afterOneNotch);
    SendMessageW(image.handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(310, 210));
    EXPECT_EQ(box.scrollY(), 0);
}

// A preview that shrinks while scrolled comes back into view.
TEST_F(ScrollBoxTest, ShrinkingThePreviewResetsTheScroll) {
    image.setSize(600, 500);
    box.scrollTo(200, 150);
    // A height of 100 fits, so the vertical offset drops to 0. The width of 300 still does not, so
    // the offset of 200 is pulled back only to the new maximum.
    image.setSize(300, 100);
    RECT client{};
    GetClientRect(box.handle(), &client);
    EXPECT_EQ(box.scrollY(), 0);
    EXPECT_EQ(box.scrollX(), 300 - client.right);
    EXPECT_EQ(image.left(), client.right - 300);
    EXPECT_EQ(image.top(), 0);
    image.setSize(50, 50);
    EXPECT_EQ(box.scrollX(), 0);
    EXPECT_EQ(image.left(), 0);
    EXPECT_FALSE(hasBar(box.handle(), WS_HSCROLL));
}

// The box sized by its parent (the form's client alignment) recomputes too.
TEST_F(ScrollBoxTest, ResizingTheBoxRecomputesTheBars) {
    image.setSize(400, 100);
    EXPECT_TRUE(hasBar(box.handle(), WS_HSCROLL));
    // Only the box changes here: a preview 400 wide overflows at 240 and fits at 500.
    box.setBounds(0, 0, 500, kBoxHeight);
    EXPECT_FALSE(hasBar(box.handle(), WS_HSCROLL));
    EXPECT_FALSE(hasBar(box.handle(), WS_VSCROLL));
}

// Whoever sizes the preview, the box hears of it: here the window is sized behind the image's
// back, as a layout pass of the form might.
TEST_F(ScrollBoxTest, PreviewSizedDirectlyUpdatesTheBars) {
    // SWP_NOMOVE makes the zero position ignored, so this is purely a size change.
    SetWindowPos(image.handle(), nullptr, 0, 0, 500, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(hasBar(box.handle(), WS_HSCROLL));
    EXPECT_FALSE(hasBar(box.handle(), WS_VSCROLL));
    SetWindowPos(image.handle(), nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(hasBar(box.handle(), WS_HSCROLL));
}

}  // namespace
}  // namespace ocutwin::test
