// The docked tool window's geometry, painting and the dock's height.
#include "dock_fixture.h"

#include "gdi_handles.h"

#include <string>

namespace ocutwin::test {
namespace {

using DockedLayout = DockTest;

// The frame takes 2 pixels on each side and the grip 9 more on the left. A client of 572 by 32
// therefore gives 2 + 9 + 572 + 2 = 585 by 2 + 32 + 2 = 36, with the client starting at (11, 2).
TEST_F(DockedLayout, ToolWindowIsClientPlusFrameAndGripAndTheDockFitsIt) {
    DockScene scene;
    const RECT tool = windowRect(scene.tool.handle());
    EXPECT_EQ(tool.right - tool.left, 585);
    EXPECT_EQ(tool.bottom - tool.top, 36);
    EXPECT_EQ(scene.tool.left(), 0);
    EXPECT_EQ(scene.tool.top(), 0);
    EXPECT_EQ(scene.dock.height(), 36);
    EXPECT_EQ(scene.dock.width(), clientSize(scene.form.handle()).cx);
    EXPECT_EQ(scene.dock.align(), Align::Top);
    EXPECT_TRUE(scene.dock.allowDrag());

    const HWND client = scene.tool.clientHandle();
    EXPECT_EQ(GetParent(client), scene.tool.handle());
    const SIZE size = clientSize(client);
    EXPECT_EQ(size.cx, 572);
    EXPECT_EQ(size.cy, 32);
    const RECT onScreen = clientRectOnScreen(client);
    EXPECT_EQ(onScreen.left - tool.left, 11);
    EXPECT_EQ(onScreen.top - tool.top, 2);
    // Child coordinates are client coordinates.
    const RECT edit = windowRect(scene.edit.handle());
    EXPECT_EQ(edit.left - onScreen.left, 272);
    EXPECT_EQ(edit.top - onScreen.top, 3);
    // The root of the button is the form, so a docked tool window is a true child in the form's
    // window tree and not a top-level window of its own.
    EXPECT_EQ(GetAncestor(scene.button.handle(), GA_ROOT), scene.form.handle());
}

// The tool window keeps its full 585 pixels on a form 330 wide, and the dock, which is only as
// wide as the form's client area, cuts off the rest.
TEST_F(DockedLayout, ClippedAtTheRightEdgeOfANarrowForm) {
    DockScene scene(330, 90);
    const RECT form = clientRectOnScreen(scene.form.handle());
    const RECT tool = windowRect(scene.tool.handle());
    ASSERT_EQ(tool.right - tool.left, 585);
    // Without this overhang the point tested below would lie outside the tool window anyway and
    // prove nothing.
    ASSERT_GT(tool.right, form.right);
    EXPECT_EQ(scene.dock.width(), form.right - form.left);
    // Beyond the form's edge the pointer finds no part of the tool window.
    const POINT outside{form.right + 20, tool.top + 18};
    const HWND there = WindowFromPoint(outside);
    EXPECT_NE(there, scene.tool.handle());
    EXPECT_NE(there, scene.tool.clientHandle());
    EXPECT_FALSE(IsChild(scene.form.handle(), there));
    const POINT inside{form.right - 20, tool.top + 18};
    // IsChild is false for the window itself, so the point has to hit the client or a control on
    // it, not just the tool window's frame.
    EXPECT_TRUE(IsChild(scene.tool.handle(), WindowFromPoint(inside)));
}

// The pixels of a window: as the screen shows them after a paint, or as the window prints its
// client area into a bitmap (WM_PRINTCLIENT, as PrintWindow asks for it).
class Pixels {
  public:
    // Copies from the screen, so anything covering the window is copied too, and the window must
    // have been painted before the call.
    static Pixels onScreen(HWND window) {
        const RECT r = windowRect(window);
        Pixels p(r.right - r.left, r.bottom - r.top);
        const WindowDc screen(nullptr);
        const Selection selection(p.memory_.get(), p.bitmap_.get());
        BitBlt(p.memory_.get(), 0, 0, r.right - r.left, r.bottom - r.top, screen.get(), r.left,
               r.top, SRCCOPY);
        return p;
    }
    static Pixels printed(HWND window) {
        const SIZE size = clientSize(window);
        Pixels p(size.cx, size.cy);
        const Selection selection(p.memory_.get(), p.bitmap_.get());
        RECT all{0, 0, size.cx, size.cy};
        // A new bitmap's content is undefined; black makes pixels that the window does not paint
        // come out the same each time.
        FillRect(p.memory_.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The message is sent directly and asks for the client area alone, without child windows.
        // The frame can appear in this picture only if the tool window draws it as part of its
        // client area.
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(p.memory_.get()), PRF_CLIENT);
        return p;
    }
    COLORREF at(int x, int y) const {
        // The bitmap is selected just for the read. GetPixel returns CLR_INVALID outside it, so a
        // coordinate beyond the picture fails its comparison.
        const Selection selection(memory_.get(), bitmap_.get());
        return GetPixel(memory_.get(), x, y);
    }

  private:
    Pixels(int width, int height) : memory_(MemoryDc::compatibleWith()) {
        const WindowDc screen(nullptr);
        // Made compatible with the screen and not with memory_, because a new memory context holds
        // a monochrome bitmap and would yield a bitmap without colours.
        bitmap_ = BitmapHandle(CreateCompatibleBitmap(screen.get(), width, height));
    }

    MemoryDc memory_;
    BitmapHandle bitmap_;
};

// A way of taking the picture, passed as a plain function pointer so that both ways go through the
// same table of pixels.
struct FrameSource {
    const char* name;
    Pixels (*take)(HWND);
};

// The case as a failure names it.
void PrintTo(const FrameSource& s, std::ostream* os) {
    *os << s.name;
}

class DockedFrame : public DockTest, public ::testing::WithParamInterface<FrameSource> {};

TEST_P(DockedFrame, IsRaisedWithTwoRidgesInTheGrip) {
    DockScene scene;
    // RDW_UPDATENOW paints before the call returns, children included, so the copy from the screen
    // does not catch a frame still waiting to be drawn.
    RedrawWindow(scene.form.handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpPending();
    const RECT tool = windowRect(scene.tool.handle());
    const Pixels tp = GetParam().take(scene.tool.handle());
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int w = tool.right - tool.left;
    const int h = tool.bottom - tool.top;
    struct Case {
        int x, y;
        COLORREF expected;
        const char* what;
    };
    // Along y = 18 each ridge is three pixels wide, lit, face and shaded: x = 3 to 5, then 6 to 8
    // directly beside it. The edges are sampled 10 pixels along, away from the corners where two
    // colours meet.
    const Case cases[] = {
        {0, 10, light, "outer left edge"},
        {10, 0, light, "outer top edge"},
        {1, 10, highlight, "inner left edge"},
        {w - 1, 10, dark, "outer right edge"},
        {10, h - 1, dark, "outer bottom edge"},
        {w - 2, 10, shadow, "inner right edge"},
        {3, 18, highlight, "first ridge, lit side"},
        {5, 18, shadow, "first ridge, shaded side"},
        {6, 18, highlight, "second ridge, lit side"},
        {8, 18, shadow, "second ridge, shaded side"},
        {4, 18, face, "first ridge, middle"},
        {3, 2, face, "above the ridges"},
        {9, 18, face, "between grip and client"},
        {400, 30, face, "empty client space"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tp.at(c.x, c.y), c.expected) << c.what << " at " << c.x << ", " << c.y;
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenOrPrint, DockedFrame,
                         ::testing::Values(FrameSource{"OnScreen", &Pixels::onScreen},
                                           FrameSource{"Printed", &Pixels::printed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockedLayout, TheDockBeyondItsToolWindowsIsButtonFace) {
    DockScene scene;
    RedrawWindow(scene.form.handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpPending();
    // The tool window ends at x = 585, so x = 700 shows the dock's own background on a form 800
    // wide.
    EXPECT_EQ(Pixels::onScreen(scene.dock.handle()).at(700, 10), GetSysColor(COLOR_BTNFACE));
}

TEST_F(DockedLayout, HidingTheOnlyToolWindowShrinksTheDockAndAsksForALayout) {
    DockScene scene;
    // Building the scene may already have asked for layouts, so only the increase is checked.
    const int before = scene.layoutRequests;
    scene.tool.setVisible(false);
    EXPECT_EQ(scene.dock.height(), 0);
    EXPECT_GT(scene.layoutRequests, before);
    // The layout puts the text box 40 pixels below the dock: at 76 while the dock is 36 high, and
    // at 40 once its height is 0.
    EXPECT_EQ(windowRect(scene.mainEdit.handle()).top - clientRectOnScreen(scene.form.handle()).top,
              40)
        << "the control below moved up";
    scene.tool.setVisible(true);
    EXPECT_EQ(scene.dock.height(), 36);
    EXPECT_TRUE(IsWindowVisible(scene.tool.handle()));
}

// The form is wide enough for both tool windows in every arrangement: the second is 100 + 13 = 113
// wide, and at its farthest it ends at 885 + 113 = 998.
TEST_F(DockedLayout, DockPosPlacesAlongTheDockAndToolWindowsDoNotOverlap) {
    DockScene scene(1400, 200);
    TToolWindow97 second(scene.dock,
                         CreateArgs{"ToolWindow972", scene.dock.handle(), 0, 0, 100, 40},
                         L"ToolWindow972");
    EXPECT_EQ(second.left(), 585) << "both at DockPos 0: the later one after the first";
    EXPECT_EQ(scene.dock.height(), 44) << "the tallest docked tool window";
    scene.tool.setDockPos(300);
    EXPECT_EQ(scene.tool.left(), 300);
    // With the first moved to 300, the second fits into 0 to 113 and returns to its own DockPos of
    // 0. Being pushed aside earlier did not change the position it asks for.
    EXPECT_EQ(second.left(), 0);
    second.setDockPos(350);
    // The first covers 300 to 885, so a request for 350 ends up at 885.
    EXPECT_EQ(second.left(), 885) << "pushed past the one it would overlap";
    second.setVisible(false);
    EXPECT_EQ(scene.dock.height(), 36);
}

TEST_F(DockedLayout, LoaderBoundsMoveAlongTheDockAndKeepTheSize) {
    DockScene scene;
    // Of the four values only x takes effect. The dock decides the top, and 572 by 32 is the
    // client's size, which must not shrink the outer 585 by 36.
    scene.tool.setBounds(50, 7, 572, 32);
    EXPECT_EQ(scene.tool.left(), 50);
    EXPECT_EQ(scene.tool.top(), 0);
    EXPECT_EQ(scene.tool.width(), 585);
    EXPECT_EQ(scene.tool.height(), 36);
    scene.dock.setBounds(0, 0, 700, 5);
    EXPECT_EQ(scene.dock.height(), 36) << "the dock's height is its own";
    EXPECT_EQ(scene.dock.width(), 700);
}

TEST_F(DockedLayout, RescaleResizesTheClientAndMovesAlongTheDockInAFrameOfTheSamePixels) {
    DockScene scene;
    scene.tool.setDockPos(40);
    // Scales by 5/4: the client goes from 572 by 32 to 715 by 40, and DockPos from 40 to 50. The
    // 13 and 4 pixels of frame and grip are added unscaled, giving 728 by 44.
    scene.tool.rescale(5, 4);
    const SIZE client = clientSize(scene.tool.clientHandle());
    EXPECT_EQ(client.cx, 715);
    EXPECT_EQ(client.cy, 40);
    EXPECT_EQ(scene.tool.width(), 728);
    EXPECT_EQ(scene.tool.height(), 44);
    EXPECT_EQ(scene.tool.dockPos(), 50);
    EXPECT_EQ(scene.tool.left(), 50);
    EXPECT_EQ(scene.dock.height(), 44);
    const RECT onScreen = clientRectOnScreen(scene.tool.clientHandle());
    const RECT tool = windowRect(scene.tool.handle());
    // The client still starts at (11, 2); had the frame been scaled as well, these offsets would
    // have grown.
    EXPECT_EQ(onScreen.left - tool.left, 11);
    EXPECT_EQ(onScreen.top - tool.top, 2);
}

}  // namespace
}  // namespace ocutwin::test
