// The start delay, the capture set-up, the refresh, "Stop" and closing, through the handlers
// on the fake clock.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "capture_setup.h"
#include "fakes/viewer_rig.h"

namespace ocutwin {
namespace {

using Strings = std::vector<std::string>;

// A second press while the delay runs must not restart it. The clock reads 1500 at the second
// press and 2999 after the next step, still with no buffer; one more millisecond reaches 3000,
// counted from the first press. Had the second press restarted the delay, the set-up would come at
// 4500.
TEST(StartDelay, StartTwiceWithinThreeSecondsSetsUpOnceThreeSecondsAfterTheFirstPress) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(1500);
    rig.clickStart();
    rig.timers.advance(1499);
    EXPECT_EQ(rig.screen.buffersMade, 0);
    rig.timers.advance(1);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_TRUE(rig.timers.loop.enabled);
    EXPECT_FALSE(rig.timers.start.enabled);
    // Ten more seconds show that the start timer fires once and disables itself. A timer left
    // enabled would set up again every three seconds and raise both counts.
    rig.timers.advance(10000);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_EQ(rig.timers.start.ticks, 1);
}

// "Stop" halts a refresh that is running but does not cancel a pending start. Pressed at 1000, it
// leaves the delay to end at 3000 as usual, and the refresh then copies at 3100, 3200 and 3300,
// one copy per 100 ms.
TEST(StartDelay, StopDuringTheDelayStillStartsTheRefresh) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(1000);
    rig.clickStop();
    rig.timers.advance(2000);
    EXPECT_TRUE(rig.timers.loop.enabled);
    rig.timers.advance(300);
    EXPECT_EQ(rig.screen.copies, 3);
}

TEST(Refresh, StopHaltsItAndKeepsBufferLinksAndLastFrame) {
    fakes::ViewerRig rig;
    rig.startRunning();
    rig.timers.advance(200);
    rig.clickStop();
    // Taken after "Stop", so the second that follows, long enough for ten refreshes, must add
    // nothing to it. The two shows expected below come from the 200 ms before the stop.
    const int copies = rig.screen.copies;
    rig.timers.advance(1000);
    EXPECT_EQ(rig.screen.copies, copies);
    EXPECT_TRUE(rig.state().Setup.Capture);
    EXPECT_TRUE(rig.state().Charts[1]);
    EXPECT_EQ(rig.view.shows, 2);
}

TEST(CaptureSetUp, A640By480WindowGivesItsBufferPreviewAndWindowSizes) {
    fakes::ViewerRig rig;
    // Left, top, right, bottom, so the width is 740 - 100 = 640 and the height 530 - 50 = 480. The
    // other figures in this test follow from these two and the shift of 30.
    rig.screen.showWindow(0x44, {100, 50, 740, 530});
    rig.startRunning();
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    const CaptureSetup& s = rig.state().Setup;
    EXPECT_EQ(s.DesktopWnd, fakes::FakeScreen::kDesktop);
    EXPECT_EQ(s.ForegroundWnd, 0x44u);
    EXPECT_EQ(rig.screen.liveDcs.count(s.DesktopDC.get()), 1u);
    EXPECT_EQ(rig.capture()->width(), 640);
    EXPECT_EQ(rig.capture()->height(), 480);
    EXPECT_EQ(s.CaptureWidth, 640);
    EXPECT_EQ(s.CaptureHeight, 480);
    EXPECT_EQ(s.WinLeft, 100);
    EXPECT_EQ(s.WinTop, 50);
    EXPECT_EQ(s.WinWidth, 640);
    EXPECT_EQ(s.WinHeight, 480);
    EXPECT_EQ(s.Shift, 30);
    // Half of 640. The byte offsets count four bytes a pixel: cyan starts at the last pixel of the
    // left half, 320 * 4 - 4 = 1276, and red at the shift, 30 * 4 = 120.
    EXPECT_EQ(s.HalfWidth, 320);
    EXPECT_EQ(s.CyanOffset, 1276);
    EXPECT_EQ(s.RedOffset, 120);
    ASSERT_EQ(s.RowLines.size(), 480u);
    // The last row is compared because a wrong stride or row order adds up to its largest error
    // there, while row 0 could still match by luck.
    EXPECT_EQ(s.RowLines[479], rig.capture()->row(479));
    // The whole log is compared, so the order counts as well: preview first, then window width and
    // height. The window is the preview plus a margin of 40 each way, 320 + 40 = 360 and 480 + 40
    // = 520.
    EXPECT_EQ(rig.view.sizeLog,
              (Strings{"preview 320x480", "window width 360", "window height 520"}));
    EXPECT_TRUE(rig.timers.loop.enabled);
}

// The margin is the program's own length and follows the window's pixels per inch; the buffer
// and the preview are the captured pixels one to one at every density.
TEST(CaptureSetUp, TheMarginFollowsTheWindowsDpiAndThePreviewStaysInCapturedPixels) {
    // Each margin is 40 * dpi / 96, for example 40 * 120 / 96 = 50 and 40 * 288 / 96 = 120. The
    // preview must stay 320x480 in every case; scaling it as well would break the one-to-one
    // pixels.
    const struct {
        std::int32_t dpi;
        std::int32_t margin;
    } cases[] = {{96, 40}, {120, 50}, {144, 60}, {168, 70}, {192, 80}, {288, 120}};
    for (const auto& c : cases) {
        fakes::ViewerRig rig;
        rig.view.dpi = c.dpi;
        rig.screen.showWindow(0x44, {100, 50, 740, 530});
        rig.startRunning();
        ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
        EXPECT_EQ(rig.capture()->width(), 640) << c.dpi;
        EXPECT_EQ(rig.capture()->height(), 480) << c.dpi;
        EXPECT_EQ(rig.view.sizeLog,
                  (Strings{"preview 320x480", "window width " + std::to_string(320 + c.margin),
                           "window height " + std::to_string(480 + c.margin)}))
            << c.dpi;
    }
}

TEST(CaptureSetUp, StartWhileRunningKeepsRefreshingThenTakesTheNewFrontWindow) {
    fakes::ViewerRig rig;
    rig.screen.showWindow(0x44, {100, 50, 164, 98});
    rig.startRunning();
    rig.screen.showWindow(0x55, {10, 20, 90, 80});
    rig.clickStart();
    // Stops 100 ms short of the new set-up. The old refresh has gone on through the delay, 2900 /
    // 100 = 29 copies, still from the first window's left edge at 100 although another window is
    // in front by now.
    rig.timers.advance(2900);
    EXPECT_EQ(rig.screen.copies, 29);
    EXPECT_EQ(rig.screen.lastCopyLeft, 100);
    // Passes the set-up at 3000 and one refresh after it, so the last copy must come from the new
    // window. Its 80x60 pixels give a half width of 40, hence a window of 40 + 40 = 80 by 60 + 40
    // = 100.
    rig.timers.advance(200);
    const CaptureSetup& s = rig.state().Setup;
    EXPECT_EQ(s.ForegroundWnd, 0x55u);
    EXPECT_EQ(s.CaptureWidth, 80);
    EXPECT_EQ(s.CaptureHeight, 60);
    EXPECT_EQ(s.HalfWidth, 40);
    EXPECT_EQ(rig.view.windowW, 80);
    EXPECT_EQ(rig.view.windowH, 100);
    EXPECT_EQ(rig.screen.lastCopyLeft, 10);
    EXPECT_EQ(rig.screen.lastCopyTop, 20);
    // The serial tells one buffer from another. It catches a preview that still shows the replaced
    // buffer although the sizes are already new.
    EXPECT_EQ(rig.view.shownBuffer, rig.capture()->serial());
}

// The rectangle taken is the one the user sees: the visible frame where the screen has one
// (a composed desktop), the window rectangle with its invisible borders only where it has not.
struct ShownRectangle {
    const char* what;
    ScreenRect windowRect;
    // Empty when the screen reports no visible frame for the window; the test then leaves the
    // fake's frame table alone and the window rectangle is the one expected.
    std::optional<ScreenRect> frame;
    ScreenRect captured;
};

class ShownRectangles : public ::testing::TestWithParam<ShownRectangle> {};

TEST_P(ShownRectangles, AreWhatTheSetUpCaptures) {
    const ShownRectangle& c = GetParam();
    fakes::ViewerRig rig;
    rig.screen.showWindow(0x44, c.windowRect);
    if (c.frame) rig.screen.frames[0x44] = *c.frame;
    rig.startRunning();
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    const CaptureSetup& s = rig.state().Setup;
    EXPECT_EQ(s.WinLeft, c.captured.left);
    EXPECT_EQ(s.WinTop, c.captured.top);
    EXPECT_EQ(s.WinWidth, c.captured.right - c.captured.left);
    EXPECT_EQ(s.WinHeight, c.captured.bottom - c.captured.top);
    EXPECT_EQ(s.CaptureWidth, c.captured.right - c.captured.left);
    EXPECT_EQ(s.HalfWidth, (c.captured.right - c.captured.left) / 2);
    // The set-up values alone do not prove where pixels come from, so one refresh runs and the
    // copy's own origin is checked too.
    rig.timers.advance(100);
    EXPECT_EQ(rig.screen.lastCopyLeft, c.captured.left);
    EXPECT_EQ(rig.screen.lastCopyTop, c.captured.top);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShownRectangles,
    ::testing::Values(
        // Windows 10 and 11 at 100 %: 7 invisible pixels left, right and bottom.
        ShownRectangle{
            "composed", {93, 50, 747, 537}, ScreenRect{100, 50, 740, 530}, {100, 50, 740, 530}},
        // At 150 % the borders are wider; the frame is in the same physical pixels.
        ShownRectangle{"composed at 150 %",
                       {189, 75, 1131, 806},
                       ScreenRect{200, 75, 1120, 795},
                       {200, 75, 1120, 795}},
        ShownRectangle{"not composed", {100, 50, 740, 530}, std::nullopt, {100, 50, 740, 530}},
        // Where both agree (Wine, a window without borders) nothing changes.
        ShownRectangle{
            "both agree", {0, 0, 640, 480}, ScreenRect{0, 0, 640, 480}, {0, 0, 640, 480}}),
    [](const ::testing::TestParamInfo<ShownRectangle>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so blanks
        // and "%" are dropped: "composed at 150 %" becomes "composedat150". The names must still
        // differ after this, or registering the suite fails.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        }
        return name;
    });

TEST(CaptureSetUp, TextThatIsNoIntegerAtTheFirstSetUpShowsTheErrorAndStartsNoRefresh) {
    fakes::ViewerRig rig;
    rig.view.shift = "abc";
    rig.startRunning();
    EXPECT_EQ(rig.errors, (Strings{"'abc' は整数ではありません"}));
    EXPECT_FALSE(rig.timers.start.enabled);
    EXPECT_FALSE(rig.timers.loop.enabled);
    EXPECT_FALSE(rig.state().Setup.Capture);
    // No DC was taken at all: the text is converted before any screen resource is acquired, so a
    // refusal at this point has nothing to give back.
    EXPECT_EQ(rig.screen.dcsTaken, 0);

    rig.view.shift = "30";
    rig.startRunning();
    // The list still holds the error from the first attempt; a size of 1 means that the second
    // attempt added none.
    EXPECT_EQ(rig.errors.size(), 1u);
    EXPECT_TRUE(rig.timers.loop.enabled);
    rig.timers.advance(100);
    EXPECT_EQ(rig.screen.copies, 1);
}

TEST(CaptureSetUp, ShiftOutOfRangeIsRefusedBeforeAnythingIsReplaced) {
    fakes::ViewerRig rig;
    rig.screen.showWindow(0x44, {100, 50, 740, 530});
    rig.startAtOnce();
    // Kept only to compare identity: a refused set-up must leave this very buffer and DC in place,
    // not equal copies of them.
    const CaptureBuffer* earlier = rig.state().Setup.Capture.get();
    const DcHandle earlierDc = rig.state().Setup.DesktopDC.get();

    std::size_t refused = 0;
    // The limit is width less half width, 640 - 320 = 320. So 321 is the first value too high and
    // -1 the first too low, while 500 lies well outside.
    for (const char* shift : {"500", "321", "-1"}) {
        rig.view.shift = shift;
        // Cleared before each attempt, so the check for an empty log below sees sizes set by this
        // attempt alone. A refused shift must not resize the preview or the window either.
        rig.view.sizeLog.clear();
        rig.startAtOnce();
        ++refused;
        ASSERT_EQ(rig.errors.size(), refused) << "shift " << shift << " was not refused";
        EXPECT_EQ(rig.errors.back(), std::string("Shift ") + shift +
                                         " is out of range 0..320 for a 640-pixel-wide window");
        EXPECT_EQ(rig.state().Setup.Capture.get(), earlier);
        EXPECT_EQ(rig.state().Setup.DesktopDC.get(), earlierDc);
        EXPECT_EQ(rig.state().Setup.Shift, 30);
        EXPECT_EQ(rig.state().Setup.RedOffset, 120);
        EXPECT_TRUE(rig.view.sizeLog.empty());
    }
    EXPECT_EQ(rig.screen.buffersAlive, 1);
    EXPECT_EQ(rig.screen.liveDcs.size(), 1u);
    // The earlier capture keeps composing.
    const int copies = rig.screen.copies;
    rig.timers.advance(100);
    EXPECT_EQ(rig.screen.copies, copies + 1);
    EXPECT_EQ(rig.screen.lastCopyDc, earlierDc);

    // With shift 320 the last mixed pixel, 319, takes its red from pixel 319 + 320 = 639, the last
    // in the row.
    rig.view.shift = "320";  // the highest the mix can read
    rig.startAtOnce();
    EXPECT_EQ(rig.errors.size(), 3u);
    EXPECT_EQ(rig.state().Setup.Shift, 320);
}

// A width of 1 halves to 0, so no pixel is mixed and no shift can read outside the row. The range
// check has to let 30 through here, although the limit by width would be 1 - 0 = 1.
TEST(CaptureSetUp, OnePixelWideFrameWithTheDefaultShiftIsNotRefused) {
    fakes::ViewerRig rig;
    rig.screen.showWindow(0x44, {0, 0, 1, 40});
    rig.startRunning();
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_EQ(rig.state().Setup.HalfWidth, 0);
    EXPECT_EQ(rig.view.sizeLog, (Strings{"preview 0x40", "window width 40", "window height 80"}));
    EXPECT_TRUE(rig.timers.loop.enabled);
}

struct EmptyFrame {
    ScreenRect rect;
    // Half the width and the full height, each worked out separately: an empty height still leaves
    // a preview width of 320. The inverted rectangle in the table would give -40 each way and must
    // come out as 0 by 0.
    std::int32_t previewW, previewH;
};

class EmptyFrames : public ::testing::TestWithParam<EmptyFrame> {};

TEST_P(EmptyFrames, GiveAnEmptyBufferAndMixNothing) {
    fakes::ViewerRig rig;
    rig.screen.showWindow(0x44, GetParam().rect);
    rig.startRunning();
    rig.timers.advance(300);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
    EXPECT_TRUE(rig.capture()->empty());
    EXPECT_TRUE(rig.state().Setup.RowLines.empty());
    EXPECT_EQ(rig.view.previewW, GetParam().previewW);
    EXPECT_EQ(rig.view.previewH, GetParam().previewH);
    EXPECT_EQ(rig.screen.copies, 3);
    // The refresh still ticks and copies three times, but no row is asked for, because an empty
    // buffer has no row whose address could be taken.
    EXPECT_EQ(rig.screen.rowRequests, 0);
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

INSTANTIATE_TEST_SUITE_P(Table, EmptyFrames,
                         ::testing::Values(EmptyFrame{{0, 0, 0, 480}, 0, 480},
                                           EmptyFrame{{0, 0, 640, 0}, 320, 0},
                                           EmptyFrame{{5, 5, 5, 5}, 0, 0},
                                           EmptyFrame{{50, 50, 10, 10}, 0, 0}));

TEST(CaptureSetUp, RepeatedSetUpsReleaseTheEarlierDcAndBuffer) {
    fakes::ViewerRig rig;
    rig.startRunning();
    for (int i = 0; i < 5; ++i) {
        rig.screen.showWindow(0x60 + static_cast<WindowHandle>(i), {0, 0, 100 + 10 * i, 50});
        rig.startRunning();
        EXPECT_EQ(rig.screen.buffersAlive, 1);
        EXPECT_EQ(rig.screen.liveDcs.size(), 1u);
    }
    // One set-up before the loop and five in it make six buffers. Each of the five replaced one
    // DC, so five are released and the sixth is still live.
    EXPECT_EQ(rig.screen.buffersMade, 6);
    EXPECT_EQ(rig.screen.releasedDcs.size(), 5u);
    EXPECT_EQ(rig.screen.liveDcs.count(rig.state().Setup.DesktopDC.get()), 1u);
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

// The install hands the earlier set-up back whole and frees nothing itself; the earlier one
// goes when its holder does, its buffer before its DC.
TEST(CaptureSetUp, InstallSwapsTheWholeSetUpAndTheEarlierOneGoesBufferFirst) {
    // Declared before the state and the set-ups, so it is destroyed after them. Their release of
    // buffers and DCs is recorded in this object's event log.
    fakes::FakeScreen screen;
    ViewerState state;
    screen.showWindow(0x61, {10, 20, 110, 70});
    CaptureSetup first = prepareCapture(screen, 5);
    installCapture(state, first);
    // The state was empty, so the swap leaves the caller's set-up empty. It must not keep a second
    // claim to the buffer or DC now owned by the state.
    EXPECT_FALSE(first.Capture);
    EXPECT_FALSE(first.DesktopDC);

    screen.showWindow(0x62, {0, 0, 40, 30});
    CaptureSetup second = prepareCapture(screen, 7);
    const CaptureBuffer* earlierBuffer = state.Setup.Capture.get();
    const DcHandle earlierDc = state.Setup.DesktopDC.get();
    const CaptureBuffer* laterBuffer = second.Capture.get();
    // Drops the events of the two preparations, so that anything logged next was done by the
    // install itself.
    screen.events.clear();
    installCapture(state, second);
    EXPECT_TRUE(screen.events.empty()) << screen.events.front();

    const CaptureSetup& now = state.Setup;
    EXPECT_EQ(now.Capture.get(), laterBuffer);
    EXPECT_EQ(now.ForegroundWnd, 0x62u);
    EXPECT_EQ(now.CaptureWidth, 40);
    EXPECT_EQ(now.Shift, 7);
    EXPECT_EQ(now.RedOffset, 28);
    ASSERT_EQ(now.RowLines.size(), 30u);
    // The row addresses must travel with the buffer they point into. Swapping one without the
    // other would leave the refresh writing through rows of a buffer that is about to be freed.
    EXPECT_EQ(now.RowLines[29], now.Capture->row(29));
    EXPECT_EQ(second.Capture.get(), earlierBuffer);
    EXPECT_EQ(second.DesktopDC.get(), earlierDc);
    EXPECT_EQ(second.ForegroundWnd, 0x61u);
    EXPECT_EQ(second.WinLeft, 10);
    EXPECT_EQ(second.Shift, 5);
    ASSERT_EQ(second.RowLines.size(), 50u);
    EXPECT_EQ(second.RowLines[0], second.Capture->row(0));

    { const CaptureSetup gone = std::move(second); }
    EXPECT_EQ(screen.events,
              (Strings{"buffer 1 freed", "DC " + std::to_string(earlierDc) + " released"}));
    EXPECT_EQ(screen.liveDcs.count(now.DesktopDC.get()), 1u);
}

struct SetUpFailure {
    const char* what;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    // It spoils the fake screen after a good set-up, so that the next one fails.
    void (*arrange)(fakes::FakeScreen&);
};

class SetUpFailures : public ::testing::TestWithParam<SetUpFailure> {};

TEST_P(SetUpFailures, LeaveTheEarlierCaptureAndTheRefreshAsTheyWere) {
    // Runs both ways because a failed set-up must neither stop a running refresh nor start a
    // stopped one.
    for (const bool refreshing : {true, false}) {
        fakes::ViewerRig rig;
        rig.startRunning();
        if (!refreshing) rig.clickStop();
        const CaptureBuffer* earlier = rig.state().Setup.Capture.get();
        const CaptureSetup& s = rig.state().Setup;
        // These are copies, while s refers to the live state. Reading the old values through s
        // after the failure would compare the state with itself.
        const std::int32_t width = s.CaptureWidth, left = s.WinLeft;
        const WindowHandle front = s.ForegroundWnd;

        GetParam().arrange(rig.screen);
        rig.startRunning();

        EXPECT_EQ(rig.errors.size(), 1u) << GetParam().what;
        EXPECT_EQ(s.Capture.get(), earlier);
        EXPECT_EQ(s.CaptureWidth, width);
        EXPECT_EQ(s.WinLeft, left);
        EXPECT_EQ(s.ForegroundWnd, front);
        EXPECT_EQ(rig.timers.loop.enabled, refreshing);
        EXPECT_EQ(rig.screen.buffersAlive, 1);
        EXPECT_EQ(rig.screen.liveDcs.size(), 1u);
        EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetUpFailures,
    ::testing::Values(SetUpFailure{"no window in front",
                                   [](fakes::FakeScreen& s) { s.foreground = 0; }},
                      SetUpFailure{"no DC", [](fakes::FakeScreen& s) { s.failDc = true; }},
                      SetUpFailure{"no buffer", [](fakes::FakeScreen& s) { s.failBuffer = true; }},
                      SetUpFailure{"a rectangle too wide", [](fakes::FakeScreen& s) {
                                       // The width would be 2147483647 + 2147483648 = 4294967295,
                                       // beyond 32 signed bits. The lowest value is written as a
                                       // subtraction because 2147483648 does not fit an int.
                                       s.showWindow(0x70, {-2147483647 - 1, 0, 2147483647, 10});
                                   }}));

TEST(CaptureSetUp, ALaterSetUpWithTextThatIsNoIntegerKeepsTheEarlierCaptureRefreshing) {
    fakes::ViewerRig rig;
    rig.startRunning();
    const CaptureBuffer* earlier = rig.state().Setup.Capture.get();
    // The second character is the letter O, not a zero, so the text looks like the default but is
    // no integer.
    rig.view.shift = "3O";
    rig.startRunning();
    EXPECT_EQ(rig.errors, (Strings{"'3O' は整数ではありません"}));
    EXPECT_EQ(rig.state().Setup.Capture.get(), earlier);
    EXPECT_TRUE(rig.timers.loop.enabled);
}

TEST(Close, BeforeAnySetUpFreesNothingAndReleasesTheApplicationIfTaken) {
    fakes::ViewerRig rig;
    rig.clickStart();
    // Forgets releases made while linking, so the single one expected below belongs to the close.
    rig.link.releases.clear();
    EXPECT_TRUE(rig.close());
    EXPECT_TRUE(rig.screen.releasedDcs.empty());
    EXPECT_EQ(rig.screen.buffersMade, 0);
    EXPECT_FALSE(rig.state().ExcelApp);
    ASSERT_EQ(rig.link.releases.size(), 1u);
    EXPECT_EQ(fakes::FakeChartLink::withoutSerials(rig.link.releases[0]), "app");
    EXPECT_TRUE(rig.state().Charts[0]);  // released with the window object
    EXPECT_FALSE(rig.timers.start.enabled);
    // Longer than the three-second delay that was pending, which proves that the close cancelled
    // it and no set-up follows.
    rig.timers.advance(5000);
    EXPECT_EQ(rig.screen.buffersMade, 0);

    fakes::ViewerRig unlinked;
    EXPECT_TRUE(unlinked.close());
    EXPECT_TRUE(unlinked.link.releases.empty());
    EXPECT_TRUE(unlinked.screen.releasedDcs.empty());
}

TEST(Close, FreesTheBufferReleasesTheDcAndTheApplicationAndStopsBothTimers) {
    fakes::ViewerRig rig;
    rig.startRunning();
    // Arms the start timer while the refresh runs, so both timers are enabled when the close has
    // to stop them.
    rig.clickStart();  // the delay counts again
    const DcHandle dc = rig.state().Setup.DesktopDC.get();
    EXPECT_TRUE(rig.close());
    EXPECT_EQ(rig.screen.buffersAlive, 0);
    EXPECT_EQ(rig.screen.releasedDcs, (std::vector<DcHandle>{dc}));
    EXPECT_TRUE(rig.screen.liveDcs.empty());
    EXPECT_FALSE(rig.state().ExcelApp);
    EXPECT_TRUE(rig.state().Setup.RowLines.empty());
    EXPECT_FALSE(rig.timers.start.enabled);
    EXPECT_FALSE(rig.timers.loop.enabled);

    // Whatever still arrives does nothing.
    const std::size_t calls = rig.link.calls.size();
    const int copies = rig.screen.copies;
    // The handlers are called directly since the timers are now disabled. Each must notice the
    // closed state by itself: the DC and buffer are gone, and a late tick would otherwise copy
    // through them.
    rig.controller.LoopTimerTimer();
    rig.controller.StartTimerTimer();
    rig.controller.StartStopButtonClick();
    rig.controller.imageMouseDown(1, 1);
    rig.controller.imageMouseMove(100, 100);
    EXPECT_EQ(rig.screen.copies, copies);
    EXPECT_EQ(rig.link.calls.size(), calls);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_FALSE(rig.state().Dragging);
    // Closing again still succeeds and releases nothing twice; the count of released DCs stays at
    // 1.
    EXPECT_TRUE(rig.close());
    EXPECT_EQ(rig.screen.releasedDcs.size(), 1u);
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

}  // namespace
}  // namespace ocutwin
