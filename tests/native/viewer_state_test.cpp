// What the state lets go of, and in which order, when it goes.
#include "viewer_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/viewer_rig.h"

namespace ocutwin {
namespace {

using Strings = std::vector<std::string>;

// Drops the serials, so that releases can be compared with fixed names.
Strings plain(const Strings& names) {
    Strings out;
    for (const std::string& n : names) out.push_back(fakes::FakeChartLink::withoutSerials(n));
    return out;
}

// The charts (in either order), then the sheet, then the application.
void expectChartsSheetApplication(const Strings& released) {
    // The size has to be asserted before the entries are indexed; a failure here leaves just this
    // helper, not the test that called it.
    ASSERT_EQ(released.size(), 4u);
    EXPECT_EQ((Strings{released[0], released[1]} == Strings{"chart1", "chart2"} ||
               Strings{released[0], released[1]} == Strings{"chart2", "chart1"}),
              true)
        << released[0] << ", " << released[1];
    EXPECT_EQ(released[2], "sheet");
    EXPECT_EQ(released[3], "app");
}

// The state is filled by hand, without a controller, so the order seen is that of its own
// destruction.
TEST(ViewerStateLifetime, ReleasesChartsThenSheetThenApplication) {
    fakes::FakeChartLink link;
    {
        ViewerState state;
        state.ExcelApp = link.attach("Excel.Application");
        state.ActiveSheet = link.get(state.ExcelApp.get(), "ActiveSheet");
        for (std::int32_t i = 0; i < 2; ++i) {
            // Chart objects count from 1, the Charts array from 0. The holder goes at the end of
            // each pass, and its release is cleared from the list below.
            const AutomationRef holder = link.get(state.ActiveSheet.get(), "ChartObjects", i + 1);
            state.Charts[i] = link.get(holder.get(), "Chart");
        }
        link.releases.clear();
    }
    expectChartsSheetApplication(plain(link.releases));
    EXPECT_EQ(link.alive, 0);
}

TEST(ViewerStateLifetime, FreesTheBufferBeforeReleasingTheDesktopDc) {
    fakes::FakeScreen screen;
    {
        ViewerState state;
        state.Setup.DesktopDC =
            PortWindowDc(screen, screen.kDesktop, screen.windowDc(screen.kDesktop));
        state.Setup.Capture = screen.createBuffer(4, 4);
    }
    // Handle 4097 is 0x1001, the first DC that the fake screen hands out.
    EXPECT_EQ(screen.events, (Strings{"buffer 1 freed", "DC 4097 released"}));
    EXPECT_TRUE(screen.liveDcs.empty());
}

TEST(ViewerStateLifetime, ControllerGoingReleasesWhatCloseLeft) {
    fakes::FakeScreen screen;
    fakes::FakeView view;
    fakes::FakeTimers timers;
    fakes::FakeChartLink link;
    {
        // Declared after the fakes, so it is destroyed while they still exist to record what it
        // lets go.
        ViewerController controller(screen, view, timers, link);
        controller.StartStopButtonClick();
        // Calls the timer handler directly in place of waiting out the delay, so that there is a
        // buffer and a DC to free.
        controller.StartTimerTimer();
        link.releases.clear();
        screen.events.clear();
    }
    // Without a close: everything goes with the controller, nothing is left behind.
    expectChartsSheetApplication(plain(link.releases));
    EXPECT_EQ(screen.events, (Strings{"buffer 1 freed", "DC 4097 released"}));
    EXPECT_EQ(link.alive, 0);
    EXPECT_EQ(screen.buffersAlive, 0);
}

TEST(ViewerStateLifetime, CloseFreesBufferThenDcThenApplicationAndTheRestGoesLater) {
    fakes::FakeScreen screen;
    fakes::FakeView view;
    fakes::FakeTimers timers;
    fakes::FakeChartLink link;
    {
        ViewerController controller(screen, view, timers, link);
        controller.StartStopButtonClick();
        controller.StartTimerTimer();
        link.releases.clear();
        screen.events.clear();
        // The application goes after the buffer and the DC.
        link.onRelease = [&](const std::string& name) { screen.events.push_back(name); };
        EXPECT_TRUE(controller.FormClose());
        // Three events and no more: FormClose itself releases the application, while the charts
        // and the sheet stay until the controller is destroyed.
        ASSERT_EQ(screen.events.size(), 3u);
        EXPECT_EQ(screen.events[0], "buffer 1 freed");
        EXPECT_EQ(screen.events[1], "DC 4097 released");
        EXPECT_EQ(fakes::FakeChartLink::withoutSerials(screen.events[2]), "app");
        // Unhooked before the controller goes, so its later releases reach link.releases alone.
        link.onRelease = nullptr;
    }
    // With a close the application comes first, the reverse of the order without one, where it
    // goes last.
    EXPECT_EQ(plain(link.releases), (Strings{"app", "chart2", "chart1", "sheet"}));
    EXPECT_EQ(link.alive, 0);
}

TEST(PortWindowDcOwner, ReleasesOnceThroughThePortAndMovesOwnership) {
    fakes::FakeScreen screen;
    PortWindowDc first(screen, screen.kDesktop, screen.windowDc(screen.kDesktop));
    PortWindowDc second = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // Assigning over an owner must release the DC it held, 0x1001, before it keeps the new one,
    // 0x1002. Of the two resets that follow, the second finds nothing left to release.
    second = PortWindowDc(screen, screen.kDesktop, screen.windowDc(screen.kDesktop));
    EXPECT_EQ(screen.releasedDcs, (std::vector<DcHandle>{0x1001}));
    second.reset();
    second.reset();
    EXPECT_EQ(screen.releasedDcs, (std::vector<DcHandle>{0x1001, 0x1002}));
    EXPECT_TRUE(screen.faults.empty()) << screen.faults.front();
}

}  // namespace
}  // namespace ocutwin
