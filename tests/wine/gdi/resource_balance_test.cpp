// Set-up and release counted with real GDI. Windows reports the counts through GetGuiResources
// and GetProcessHandleCount; Wine 8 answers 0 to both, so the test also counts what is really
// alive: every slot of the GDI handle table, the window table and the kernel handle table (a
// handle with a zero upper word names the slot, whatever its generation, under Wine). A leak
// planted on purpose shows in those counts first, so a pass is not for want of a measure.
#include "bitmap.h"
#include "bitmap_capture_buffer.h"
#include "gdi_test_support.h"
#include "image.h"
#include "win32_screen_port.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace ocutwin::test {
namespace {

struct Counts {
    DWORD reportedGdi = 0, reportedUser = 0, reportedHandles = 0;
    int liveGdi = 0, liveWindows = 0, liveKernel = 0;

    bool operator==(const Counts& o) const {
        return reportedGdi == o.reportedGdi && reportedUser == o.reportedUser &&
               reportedHandles == o.reportedHandles && liveGdi == o.liveGdi &&
               liveWindows == o.liveWindows && liveKernel == o.liveKernel;
    }
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{GDI reported " << c.reportedGdi << ", USER reported " << c.reportedUser
               << ", handles reported " << c.reportedHandles << ", GDI live " << c.liveGdi
               << ", windows live " << c.liveWindows << ", kernel live " << c.liveKernel << "}";
}

Counts countsNow() {
    Counts c;
    c.reportedGdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    c.reportedUser = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    GetProcessHandleCount(GetCurrentProcess(), &c.reportedHandles);
    for (ULONG_PTR slot = 1; slot < 0x10000; ++slot) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot))) ++c.liveGdi;
        if ((slot & 1) == 0 && IsWindow(reinterpret_cast<HWND>(slot))) ++c.liveWindows;
        DWORD flags = 0;
        if ((slot & 3) == 0 && slot < 0x4000 &&
            GetHandleInformation(reinterpret_cast<HANDLE>(slot), &flags)) {
            ++c.liveKernel;
        }
    }
    return c;
}

// One capture set-up and release, as the viewer does it, with a few ticks in between.
void captureCycle(Win32ScreenPort& port, int width, int height) {
    const WindowHandle desktop = port.desktopWindow();
    const DcHandle dc = port.windowDc(desktop);
    auto buffer = port.createBuffer(width, height);
    for (int tick = 0; tick < 3; ++tick) port.copyScreen(dc, 5, 7, *buffer);
    buffer.reset();
    port.releaseDc(desktop, dc);
}

class ResourceBalanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // First use creates the display's own objects (DC cache, stock objects) once.
        captureCycle(port, 64, 48);
        TImage warm("warm", host.handle());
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
        TImage extra("extra", host.handle());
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
        TImage image("image", host.handle());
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
