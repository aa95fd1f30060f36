// Floating and docking again by double-click, and what the floating window is.
#include "dock_fixture.h"
#include "tool_window_hooks.h"

#include <algorithm>

namespace ocutwin::test {
namespace {

using FloatAndDock = DockTest;

// Sent straight to the window, with the point in its own client coordinates. The pump then handles
// what was posted meanwhile, before the caller checks.
void doubleClickGrip(const DockScene& scene) {
    SendMessageW(scene.tool.handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 18));
    pumpPending();
}

void doubleClickCaption(const DockScene& scene) {
    const POINT caption = hitPoint(scene.tool.floatingHandle(), HTCAPTION);
    // Unlike the client message, a non-client one carries the hit code in wParam and screen
    // coordinates in lParam. The window must be floating, or there is no caption to find.
    SendMessageW(scene.tool.floatingHandle(), WM_NCLBUTTONDBLCLK, HTCAPTION,
                 MAKELPARAM(caption.x, caption.y));
    pumpPending();
}

void expectDocked(const DockScene& scene) {
    EXPECT_TRUE(scene.tool.docked());
    EXPECT_TRUE(IsWindowVisible(scene.tool.handle()));
    // 585 is 11 for the grip, 572 for the client area and 2 for the right edge; 36 is 2 + 32 + 2.
    EXPECT_EQ(scene.tool.width(), 585);
    EXPECT_EQ(scene.tool.height(), 36);
    EXPECT_EQ(scene.dock.height(), 36);
    EXPECT_EQ(GetParent(scene.tool.clientHandle()), scene.tool.handle());
    const RECT client = clientRectOnScreen(scene.tool.clientHandle());
    const RECT tool = windowRect(scene.tool.handle());
    EXPECT_EQ(client.left - tool.left, 11);
    EXPECT_EQ(client.top - tool.top, 2);
    EXPECT_EQ(GetAncestor(scene.button.handle(), GA_ROOT), scene.form.handle());
    // Null until the window has floated for the first time.
    if (scene.tool.floatingHandle()) {
        EXPECT_FALSE(IsWindowVisible(scene.tool.floatingHandle()));
    }
}

void expectFloating(const DockScene& scene) {
    const HWND frame = scene.tool.floatingHandle();
    // ASSERT returns from this helper alone: the calling test carries on with its next line even
    // when there is no frame.
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(scene.tool.floating());
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_FALSE(IsWindowVisible(scene.tool.handle()));
    EXPECT_EQ(scene.dock.height(), 0);
    EXPECT_EQ(GetParent(scene.tool.clientHandle()), frame);
    EXPECT_EQ(GetAncestor(scene.button.handle(), GA_ROOT), frame);
    EXPECT_EQ(GetActiveWindow(), scene.form.handle());
}

TEST_F(FloatAndDock, DoubleClickOnTheGripFloatsAnOwnedToolWindowThatNeverActivates) {
    DockScene scene;
    const int layoutsBefore = scene.layoutRequests;
    doubleClickGrip(scene);
    expectFloating(scene);
    EXPECT_GT(scene.layoutRequests, layoutsBefore) << "the dock shrank and asked for a layout";

    const HWND frame = scene.tool.floatingHandle();
    EXPECT_EQ(GetWindow(frame, GW_OWNER), scene.form.handle());
    EXPECT_EQ(GetParent(frame), scene.form.handle()) << "GetParent of a popup gives its owner";
    const LONG_PTR style = GetWindowLongPtrW(frame, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(frame, GWL_EXSTYLE);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_SYSMENU) << "a close button";
    EXPECT_TRUE(style & WS_THICKFRAME) << "resizable";
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE);
    wchar_t caption[64]{};
    GetWindowTextW(frame, caption, 64);
    EXPECT_STREQ(caption, L"ToolWindow971");
    // The frame's inside is the client area alone, 572 by 32; the grip and edges of the docked
    // window are not part of it.
    const SIZE client = clientSize(frame);
    EXPECT_EQ(client.cx, 572);
    EXPECT_EQ(client.cy, 32);
    EXPECT_EQ(clientSize(scene.tool.clientHandle()).cx, 572);
    // Asks as the system does when the button goes down on the caption. MA_NOACTIVATE lets the
    // click through without activating the window.
    EXPECT_EQ(SendMessageW(frame, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame),
                           MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
}

TEST_F(FloatAndDock, DoubleClickOnEmptySpaceFloatsToo) {
    DockScene scene;
    SendMessageW(scene.tool.clientHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(450, 16));
    pumpPending();
    expectFloating(scene);
}

TEST_F(FloatAndDock, DoubleClickOnTheFloatingCaptionDocksItAgain) {
    DockScene scene;
    doubleClickGrip(scene);
    ASSERT_TRUE(scene.tool.floating());
    doubleClickCaption(scene);
    expectDocked(scene);
    // And again: the second float comes back where the first one was.
    const RECT first = windowRect(scene.tool.floatingHandle());
    // Docking only hid the frame, so its rectangle could still be read above as the place to come
    // back to.
    doubleClickGrip(scene);
    expectFloating(scene);
    const RECT second = windowRect(scene.tool.floatingHandle());
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.top);
}

// Real input: the first click of the two begins a drag of the floating window that goes
// nowhere, the second makes the double-click.
TEST_F(FloatAndDock, DoubleClickOnTheFloatingClientAreaDocksItAgain) {
    DockScene scene;
    doubleClickGrip(scene);
    expectFloating(scene);
    // Empty space of the client area, beside the controls.
    const POINT at = toScreen(scene.tool.clientHandle(), POINT{450, 16});
    bool released = false;
    ASSERT_TRUE(playInput([&](InputScript& in) {
        in.moveTo(at);
        // Both clicks fall on one point with no move between them, since the system pairs clicks
        // only when they are close in place and time.
        in.leftDown();
        in.leftUp();
        in.leftDown();
        in.leftUp();
        released = in.waitForCapture(false);
    }));
    EXPECT_TRUE(released);
    expectDocked(scene);
}

TEST_F(FloatAndDock, DoubleClickDocksAgainWhereTheDockTakesNoDrops) {
    DockScene scene;
    // This setting bars docking by a drag, as DragFloatingOverTheDock shows; the double-click
    // docks all the same.
    scene.dock.setAllowDrag(false);
    doubleClickGrip(scene);
    expectFloating(scene);
    doubleClickCaption(scene);
    expectDocked(scene);
}

TEST_F(FloatAndDock, ResizedFloatingWindowClipsOrGrowsItsClientAndDocksAtItsOwnSize) {
    DockScene scene;
    scene.tool.floatAt(POINT{300, 500});
    const HWND frame = scene.tool.floatingHandle();
    const RECT r = windowRect(frame);
    // The borders keep their size, so the client area takes up the whole change: 572 - 300 = 272
    // wide and 32 + 30 = 62 high. SWP_NOMOVE makes the two zeros count for nothing.
    SetWindowPos(frame, nullptr, 0, 0, r.right - r.left - 300, r.bottom - r.top + 30,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pumpPending();
    const SIZE client = clientSize(scene.tool.clientHandle());
    EXPECT_EQ(client.cx, 272);
    EXPECT_EQ(client.cy, 62);
    EXPECT_EQ(clientSize(frame).cx, 272);
    // 272 is the text box's place in the full client area. At a client width of 272 it begins just
    // past the visible part, cut off rather than moved.
    const RECT edit = windowRect(scene.edit.handle());
    EXPECT_EQ(edit.left - clientRectOnScreen(scene.tool.clientHandle()).left, 272)
        << "controls keep their places";
    // dock() goes back to the client area's own 572 by 32, not the 272 by 62 it was given while
    // floating.
    scene.tool.dock();
    expectDocked(scene);
    EXPECT_EQ(clientSize(scene.tool.clientHandle()).cx, 572);
}

TEST_F(FloatAndDock, MinimumTrackingSizeStillShowsTheCaptionButton) {
    DockScene scene;
    scene.tool.floatAt(POINT{300, 500});
    MINMAXINFO info{};
    SendMessageW(scene.tool.floatingHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Growing an empty client rectangle by the borders and caption gives the frame's own share,
    // with left and top below zero, hence the subtractions. What the minimum has beyond that is
    // left for the client area.
    RECT least{0, 0, 0, 0};
    AdjustWindowRectEx(&least, GetWindowLongW(scene.tool.floatingHandle(), GWL_STYLE), FALSE,
                       GetWindowLongW(scene.tool.floatingHandle(), GWL_EXSTYLE));
    EXPECT_GE(info.ptMinTrackSize.x - (least.right - least.left),
              3 * GetSystemMetrics(SM_CXSMSIZE));
    EXPECT_GE(info.ptMinTrackSize.y - (least.bottom - least.top), 16);
    EXPECT_LT(info.ptMinTrackSize.x, 585);
}

TEST_F(FloatAndDock, HiddenFloatingToolWindowDocksHiddenAndTheDockStaysEmpty) {
    DockScene scene;
    doubleClickGrip(scene);
    scene.tool.setVisible(false);
    EXPECT_FALSE(IsWindowVisible(scene.tool.floatingHandle()));
    // Docking changes the place, not the visibility: a hidden window in the dock takes no height.
    scene.tool.dock();
    EXPECT_TRUE(scene.tool.docked());
    EXPECT_FALSE(IsWindowVisible(scene.tool.handle()));
    EXPECT_EQ(scene.dock.height(), 0);
}

TEST_F(FloatAndDock, FocusInADockedTextBoxMovesToTheMainWindowWhenItFloats) {
    DockScene scene;
    SetFocus(scene.edit.handle());
    ASSERT_EQ(GetFocus(), scene.edit.handle());
    doubleClickGrip(scene);
    expectFloating(scene);
    EXPECT_FALSE(IsChild(scene.tool.floatingHandle(), GetFocus()));
    // IsChild is false for a window and itself, so the form is compared on its own.
    EXPECT_TRUE(GetFocus() == scene.form.handle() || IsChild(scene.form.handle(), GetFocus()));
}

// Under Wine each hooked message costs the thread server requests, ten times a second while
// the preview refreshes.
TEST_F(FloatAndDock, TheThreadIsHookedOnlyWhileAToolWindowFloats) {
    {
        // The block ends the scene while its window floats, so the last check sees what the
        // destructors left behind.
        DockScene scene;
        EXPECT_FALSE(toolWindowHooksInstalled()) << "docked";
        scene.tool.floatAt(POINT{200, 420});
        EXPECT_TRUE(toolWindowHooksInstalled()) << "floating";
        scene.tool.dock();
        EXPECT_FALSE(toolWindowHooksInstalled()) << "docked again";
        scene.tool.floatAt(POINT{200, 420});
        EXPECT_TRUE(toolWindowHooksInstalled()) << "floating again";
    }
    EXPECT_FALSE(toolWindowHooksInstalled()) << "gone while floating";
}

// The controls' notifications reach the main form as those of its own children do, also while
// their top-level window is the floating one.
class ControlNotifications : public DockTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ControlNotifications, ReachTheMainForm) {
    DockScene scene;
    if (GetParam()) scene.tool.floatAt(POINT{200, 420});
    pumpPending();
    // Drops what setting up and floating sent, so that only the change of text below can satisfy
    // the search.
    scene.form.commands.clear();
    SetWindowTextW(scene.edit.handle(), L"45");
    const auto& seen = scene.form.commands;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const TestForm::Command& c) {
        return c.code == EN_CHANGE && c.control == scene.edit.handle();
    })) << "the text box's EN_CHANGE";
    const int before = scene.form.editColourRequests;
    // RDW_UPDATENOW paints before the call returns, so the text box has asked for its colours by
    // the next line, without a pump.
    RedrawWindow(scene.edit.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_GT(scene.form.editColourRequests, before) << "the text box asks for its colours";
}

INSTANTIATE_TEST_SUITE_P(DockedOrFloating, ControlNotifications, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Floating" : "Docked"; });

}  // namespace
}  // namespace ocutwin::test
