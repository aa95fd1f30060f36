// Dragging with real input: along the dock, off it, back onto it, with Ctrl, with Esc.
#include "dock_fixture.h"

namespace ocutwin::test {
namespace {

using Drag = DockTest;

// Presses at `from`, glides to `to`, presses Ctrl or Esc there if asked, and releases. False if
// the drag did not start and end as the input should make it.
bool drag(POINT from, POINT to, bool ctrl = false, bool escape = false) {
    // Set by the script through the reference capture. Once a wait fails it stays false and the
    // later waits are skipped, but the button and Ctrl are still released, so neither stays down
    // for the next test.
    bool ok = true;
    const bool played = playInput([&](InputScript& in) {
        in.moveTo(from);
        in.leftDown();
        ok = in.waitForCapture(true);
        in.glideTo(to);
        // Ctrl goes down at the end of the way and comes up after the button, so it is held at the
        // moment of the drop but not when the drag starts.
        if (ctrl) in.pressModifierAtRest(VK_CONTROL);
        if (escape) {
            in.key(VK_ESCAPE, true);
            in.key(VK_ESCAPE, false);
            // Esc has to end the capture while the button is still down; the release after it then
            // drops nothing.
            ok = ok && in.waitForCapture(false);
        }
        in.leftUp();
        if (ctrl) in.key(VK_CONTROL, false);
        ok = ok && in.waitForCapture(false);
    });
    return played && ok;
}

POINT offset(POINT p, int dx, int dy) {
    return POINT{p.x + dx, p.y + dy};
}

TEST_F(Drag, GripDraggedDownOffTheDockFloatsItUnderThePointer) {
    DockScene scene;
    const int layoutsBefore = scene.layoutRequests;
    // (4, 18) lies in the 11 pixels between the window's left edge and its client area, half way
    // down its height of 36.
    const POINT grip = toScreen(scene.tool.handle(), POINT{4, 18});
    const POINT drop = offset(grip, 0, 100);
    ASSERT_TRUE(drag(grip, drop));
    ASSERT_TRUE(scene.tool.floating());
    const HWND frame = scene.tool.floatingHandle();
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(scene.dock.height(), 0);
    EXPECT_GT(scene.layoutRequests, layoutsBefore);
    EXPECT_EQ(SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(drop.x, drop.y)), HTCAPTION)
        << "the pointer holds the floating window by its caption";
    EXPECT_EQ(GetForegroundWindow(), scene.form.handle());
}

TEST_F(Drag, EmptySpaceDraggedAlongTheDockMovesItThere) {
    DockScene scene;
    const POINT empty = toScreen(scene.tool.clientHandle(), POINT{450, 16});
    // The press is 18 below the dock's top, 2 for the edge and 16 in the client area; 3 more makes
    // 21 of 36, still over the dock. Only the 150 to the right counts, from position 0 to 150.
    ASSERT_TRUE(drag(empty, offset(empty, 150, 3)));
    EXPECT_TRUE(scene.tool.docked());
    EXPECT_EQ(scene.tool.dockPos(), 150);
    EXPECT_EQ(scene.tool.left(), 150);
    EXPECT_EQ(scene.dock.height(), 36);
}

TEST_F(Drag, AlongTheDockStopsAtItsEnds) {
    DockScene scene;
    const POINT grip = toScreen(scene.tool.handle(), POINT{4, 18});
    ASSERT_TRUE(drag(grip, offset(grip, 600, 0)));
    ASSERT_TRUE(scene.tool.docked());
    // 585 is the docked window's full width, so this is the largest left edge that keeps it whole
    // inside the dock.
    const int room = scene.dock.width() - 585;
    EXPECT_EQ(scene.tool.left(), room) << "the right end of the dock";
    const POINT moved = toScreen(scene.tool.handle(), POINT{4, 18});
    // The pointer holds the window 4 pixels from its left edge; at 1 in the dock that edge would
    // be at -3, and it has to stop at 0.
    ASSERT_TRUE(drag(moved, toScreen(scene.dock.handle(), POINT{1, 18})));
    EXPECT_TRUE(scene.tool.docked());
    EXPECT_EQ(scene.tool.left(), 0) << "the left end of the dock";
}

TEST_F(Drag, ByAChildControlDoesNotDrag) {
    DockScene scene;
    const POINT onButton = toScreen(scene.button.handle(), POINT{40, 16});
    playInput([&](InputScript& in) {
        in.moveTo(onButton);
        in.leftDown();
        // 100 below the press is outside the button, and a button released outside itself reports
        // no click.
        in.glideTo(offset(onButton, 0, 100));
        in.leftUp();
        in.waitForCapture(false);
    });
    pumpPending();
    EXPECT_TRUE(scene.tool.docked());
    EXPECT_EQ(scene.tool.left(), 0);
    EXPECT_EQ(scene.button.clicks, 0) << "released away from the button";
}

struct BackOntoDock {
    bool ctrl;
    bool dockTakesDrops;
    bool dockedAfter;
};

// The case as a failure names it.
void PrintTo(const BackOntoDock& b, std::ostream* os) {
    *os << (b.ctrl ? "Ctrl held" : "no Ctrl") << ", the dock "
        << (b.dockTakesDrops ? "takes drops" : "takes no drops");
}

class DragFloatingOverTheDock : public DockTest,
                                public ::testing::WithParamInterface<BackOntoDock> {};

TEST_P(DragFloatingOverTheDock, DocksUnlessCtrlIsHeldOrTheDockTakesNoDrops) {
    DockScene scene;
    scene.dock.setAllowDrag(GetParam().dockTakesDrops);
    scene.tool.floatAt(POINT{200, 400});
    pumpPending();
    const HWND frame = scene.tool.floatingHandle();
    const POINT caption = hitPoint(frame, HTCAPTION);
    // With its window floating the dock is 0 high, so this point is 10 below an empty strip and
    // not inside its rectangle; the first case still has to dock there.
    const POINT overDock = toScreen(scene.dock.handle(), POINT{60, 10});
    ASSERT_TRUE(drag(caption, overDock, GetParam().ctrl));
    EXPECT_EQ(scene.tool.docked(), GetParam().dockedAfter);
    if (GetParam().dockedAfter) {
        EXPECT_EQ(scene.dock.height(), 36);
        EXPECT_TRUE(IsWindowVisible(scene.tool.handle()));
        EXPECT_FALSE(IsWindowVisible(frame));
    } else {
        EXPECT_EQ(scene.dock.height(), 0);
        EXPECT_TRUE(IsWindowVisible(frame));
        EXPECT_EQ(SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(overDock.x, overDock.y)),
                  HTCAPTION)
            << "moved with the pointer instead";
    }
}

// Each value reads Ctrl, drops taken, docked after.
INSTANTIATE_TEST_SUITE_P(CtrlOrAllowDrag, DragFloatingOverTheDock,
                         ::testing::Values(BackOntoDock{false, true, true},
                                           BackOntoDock{true, true, false},
                                           BackOntoDock{false, false, false}));

TEST_F(Drag, DockedWindowDraggedWithCtrlStaysOffTheDock) {
    DockScene scene;
    const POINT grip = toScreen(scene.tool.handle(), POINT{4, 18});
    // 20 of 36 pixels down is still over the dock, where the same drag without Ctrl would only
    // shift the window to 40.
    ASSERT_TRUE(drag(grip, offset(grip, 40, 2), /*ctrl=*/true));
    EXPECT_TRUE(scene.tool.floating()) << "Ctrl: no docking, even over the dock";
}

TEST_F(Drag, EscapeCancelsAndLeavesADockedWindowWhereItWas) {
    DockScene scene;
    // A position other than 0 tells staying put from falling back to the start of the dock.
    scene.tool.setDockPos(30);
    const POINT grip = toScreen(scene.tool.handle(), POINT{4, 18});
    // 120 down is off the dock, where a plain release would float the window, so Esc has something
    // to prevent.
    ASSERT_TRUE(drag(grip, offset(grip, 60, 120), false, /*escape=*/true));
    EXPECT_TRUE(scene.tool.docked());
    EXPECT_EQ(scene.tool.left(), 30);
    EXPECT_EQ(scene.dock.height(), 36);
    EXPECT_EQ(scene.tool.floatingHandle(), nullptr) << "it never floated";
}

TEST_F(Drag, EscapeCancelsAndLeavesAFloatingWindowWhereItWas) {
    DockScene scene;
    scene.tool.floatAt(POINT{200, 400});
    pumpPending();
    const HWND frame = scene.tool.floatingHandle();
    const RECT before = windowRect(frame);
    const POINT caption = hitPoint(frame, HTCAPTION);
    ASSERT_TRUE(drag(caption, toScreen(scene.dock.handle(), POINT{60, 10}), false, true));
    EXPECT_TRUE(scene.tool.floating());
    const RECT after = windowRect(frame);
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(Drag, FloatingWindowResizedByItsCornerKeepsAMinimumSize) {
    DockScene scene;
    scene.tool.floatAt(POINT{200, 400});
    pumpPending();
    const HWND frame = scene.tool.floatingHandle();
    const RECT r = windowRect(frame);
    // The right and bottom of a RECT lie one past the last pixel, so this is one pixel in from the
    // corner pixel, on the sizing border.
    const POINT corner{r.right - 2, r.bottom - 2};
    ASSERT_EQ(SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
    ASSERT_TRUE(drag(corner, offset(corner, 60, 25)));
    SIZE client = clientSize(scene.tool.clientHandle());
    // The client area grows by just the drag: 572 + 60 = 632 and 32 + 25 = 57.
    EXPECT_EQ(client.cx, 632);
    EXPECT_EQ(client.cy, 57);
    EXPECT_EQ(GetForegroundWindow(), scene.form.handle());

    const RECT grown = windowRect(frame);
    // The target is above and left of the window's own top left corner, so the size asked for
    // would be negative and the minimum must stop it.
    ASSERT_TRUE(
        drag(POINT{grown.right - 2, grown.bottom - 2}, POINT{grown.left - 50, grown.top - 50}));
    MINMAXINFO info{};
    // The window gives its own minimum here, and the size it stopped at is held against that
    // answer.
    SendMessageW(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const RECT least = windowRect(frame);
    EXPECT_EQ(least.right - least.left, info.ptMinTrackSize.x);
    EXPECT_EQ(least.bottom - least.top, info.ptMinTrackSize.y);
    client = clientSize(scene.tool.clientHandle());
    EXPECT_GT(client.cx, 0);
    EXPECT_GT(client.cy, 0);
}

}  // namespace
}  // namespace ocutwin::test
