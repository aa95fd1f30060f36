// Set-up and release counted with real GDI (process_resources.h says how). A leak planted on
// purpose shows in those counts first, so a pass is not for want of a measure.
#include "bitmap.h"
#include "bitmap_capture_buffer.h"
#include "gdi_test_support.h"
#include "image.h"
#include "process_resources.h"
#include "win32_screen_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace ocutwin::test {
namespace {

using Counts = ocutwin::testing::ResourceCounts;
using ocutwin::testing::resourceCountsNow;

Counts countsNow() {
    return resourceCountsNow();
}

// One capture set-up and release, as the viewer does it, with a few ticks in between.
void captureCycle(Win32ScreenPort& port, int width, int height) {
    const WindowHandle desktop = port.desktopWindow();
    const DcHandle dc = port.windowDc(desktop);
    auto buffer = port.createBuffer(width, height);
    for (int tick = 0; tick < 3; ++tick) port.copyScreen(dc, wholeCopy(5, 7, *buffer), *buffer);
    buffer.reset();
    port.releaseDc(desktop, dc);
}

class ResourceBalanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // First use creates the display's own objects (DC cache, stock objects) once.
        captureCycle(port, 64, 48);
        TImage warm({"warm", host.handle()});
        warm.setSize(20, 10);
        warm.showFrom(TBitmap(20, 10).canvasHandle());
        pumpPending();
    }

    Win32ScreenPort port;
    HostWindow host{RECT{700, 600, 900, 700}};
};

// Each kind of leak the cycles below could have, planted on purpose, must move the counts. A DC
// taken and not given back is seen only once the system's cache of DCs runs dry, so the plant
// repeats like a leaking cycle would.
TEST_F(ResourceBalanceTest, PlantedLeaksShowInTheCounts) {
    Counts before = countsNow();
    {
        TBitmap kept(8, 8);
        EXPECT_GE(countsNow().liveGdi, before.liveGdi + 2) << "a DIB and its DC must count";
    }
    before = countsNow();
    std::vector<HDC> notReleased;
    for (int i = 0; i < 20; ++i) notReleased.push_back(GetDC(GetDesktopWindow()));
    const Counts withDcs = countsNow();
    EXPECT_GE(withDcs.liveGdi + static_cast<int>(withDcs.reportedGdi),
              before.liveGdi + static_cast<int>(before.reportedGdi) + 10)
        << "DCs not released must count";
    for (HDC dc : notReleased) ReleaseDC(GetDesktopWindow(), dc);

    before = countsNow();
    {
        TImage extra({"extra", host.handle()});
        EXPECT_EQ(countsNow().liveWindows, before.liveWindows + 1) << "a window must count";
    }
    before = countsNow();
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(countsNow().liveKernel, before.liveKernel + 1) << "a kernel handle must count";
    CloseHandle(event);
}

TEST_F(ResourceBalanceTest, CaptureSetUpAndReleaseLeaveNothingBehind) {
    const Counts baseline = countsNow();
    const int sizes[][2] = {{161, 91}, {1, 1}, {0, 0}, {640, 480}, {7, 0}, {33, 1000}};
    for (int cycle = 0; cycle < 200; ++cycle) {
        const int* size = sizes[cycle % 6];
        captureCycle(port, size[0], size[1]);
    }
    EXPECT_EQ(countsNow(), baseline);
}

TEST_F(ResourceBalanceTest, BitmapResizesLeaveNothingBehind) {
    const Counts baseline = countsNow();
    {
        TBitmap bitmap;
        for (int cycle = 0; cycle < 200; ++cycle) bitmap.setSize(1 + cycle % 50, cycle % 7);
    }
    EXPECT_EQ(countsNow(), baseline);
}

// The preview resized at every set-up and shown into at every tick.
TEST_F(ResourceBalanceTest, PreviewResizeAndShowLeaveNothingBehind) {
    const Counts baseline = countsNow();
    {
        TImage image({"image", host.handle()});
        TBitmap frame(120, 90);
        for (int cycle = 0; cycle < 200; ++cycle) {
            image.setSize(1 + cycle % 120, cycle % 90);
            image.showFrom(frame.canvasHandle());
            if (cycle % 20 == 0) pumpPending();
        }
    }
    pumpPending();
    EXPECT_EQ(countsNow(), baseline);
}

}  // namespace
}  // namespace ocutwin::test
