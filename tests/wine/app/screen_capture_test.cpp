#include <windows.h>

#include <dwmapi.h>

#include "bitmap_capture_buffer.h"
#include "exceptions.h"
#include "gdi_test_support.h"
#include "win32_screen_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace ocutwin::test {
namespace {

// Off the screen's origin and of odd size, so that a copy from the wrong corner or of the
// wrong size shows.
constexpr RECT kPatternRect{37, 53, 37 + 161, 53 + 91};

int mismatches(CaptureBuffer& buffer, int offsetX = 0, int offsetY = 0) {
    int count = 0;
    for (int y = 0; y < buffer.height(); ++y) {
        const std::uint8_t* row = buffer.row(y);
        for (int x = 0; x < buffer.width(); ++x) {
            if (!(pixelAt(row, x) == patternPixel(x + offsetX, y + offsetY))) ++count;
        }
    }
    return count;
}

class ScreenCaptureTest : public ::testing::Test {
  protected:
    Win32ScreenPort port;
    PatternWindow pattern{kPatternRect};
};

TEST_F(ScreenCaptureTest, ForegroundWindowAndItsRectangle) {
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == pattern.handle(); }));
    const WindowHandle front = port.foregroundWindow();
    EXPECT_EQ(front, reinterpret_cast<WindowHandle>(pattern.handle()));
    const ScreenRect r = port.windowRect(front);
    EXPECT_EQ(r.left, kPatternRect.left);
    EXPECT_EQ(r.top, kPatternRect.top);
    EXPECT_EQ(r.right, kPatternRect.right);
    EXPECT_EQ(r.bottom, kPatternRect.bottom);
}

TEST_F(ScreenCaptureTest, WindowWithoutARectangleThrows) {
    EXPECT_THROW(port.windowRect(0), Exception);
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    EXPECT_THROW(port.windowRect(reinterpret_cast<WindowHandle>(gone)), Exception);
}

// Where the desktop is composed the frame lies within the window rectangle (the invisible
// borders are outside it); where it is not (Wine 8) there is no frame and the set-up takes the
// window rectangle.
TEST_F(ScreenCaptureTest, VisibleFrameOnlyWhereTheDesktopIsComposed) {
    HWND framed = CreateWindowExW(0, L"STATIC", L"framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 70,
                                  300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(framed, nullptr);
    BOOL composed = FALSE;
    if (FAILED(DwmIsCompositionEnabled(&composed))) composed = FALSE;
    for (const HWND window : {pattern.handle(), framed}) {
        RECT r{};
        ASSERT_TRUE(GetWindowRect(window, &r));
        const std::optional<ScreenRect> frame =
            port.visibleFrame(reinterpret_cast<WindowHandle>(window));
        if (!composed) {
            EXPECT_FALSE(frame);
            continue;
        }
        ASSERT_TRUE(frame);
        EXPECT_GE(frame->left, r.left);
        EXPECT_GE(frame->top, r.top);
        EXPECT_LE(frame->right, r.right);
        EXPECT_LE(frame->bottom, r.bottom);
        EXPECT_LT(frame->left, frame->right);
        EXPECT_LT(frame->top, frame->bottom);
    }
    DestroyWindow(framed);
    EXPECT_FALSE(port.visibleFrame(0));
    EXPECT_FALSE(port.visibleFrame(reinterpret_cast<WindowHandle>(framed)));
}

TEST_F(ScreenCaptureTest, DesktopIsTheScreen) {
    EXPECT_EQ(port.desktopWindow(), reinterpret_cast<WindowHandle>(GetDesktopWindow()));
    const ScreenRect r = port.windowRect(port.desktopWindow());
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
}

// The whole path the refresh takes: desktop DC, a buffer of the window's size, BitBlt from the
// window's corner; every pixel of the buffer is the pixel the window painted.
TEST_F(ScreenCaptureTest, CaptureOfAWindowHoldsItsPixels) {
    const WindowHandle desktop = port.desktopWindow();
    const DcHandle dc = port.windowDc(desktop);
    const ScreenRect r = port.windowRect(reinterpret_cast<WindowHandle>(pattern.handle()));
    auto buffer = port.createBuffer(r.right - r.left, r.bottom - r.top);
    ASSERT_EQ(buffer->width(), 161);
    ASSERT_EQ(buffer->height(), 91);
    // The window's drawing reaches the X server a little later: capture until it shows.
    const bool same = pumpUntil([&] {
        port.copyScreen(dc, wholeCopy(r.left, r.top, *buffer), *buffer);
        return mismatches(*buffer) == 0;
    });
    EXPECT_TRUE(same) << mismatches(*buffer) << " of " << 161 * 91 << " pixels differ";
    port.releaseDc(desktop, dc);
}

// Each copy overwrites the whole buffer: a copy of another part of the window replaces the
// first one exactly.
TEST_F(ScreenCaptureTest, CopyFromAnOffsetTakesThatRectangle) {
    const WindowHandle desktop = port.desktopWindow();
    const DcHandle dc = port.windowDc(desktop);
    auto buffer = port.createBuffer(40, 30);
    const bool first = pumpUntil([&] {
        port.copyScreen(dc, wholeCopy(kPatternRect.left, kPatternRect.top, *buffer), *buffer);
        return mismatches(*buffer) == 0;
    });
    ASSERT_TRUE(first);
    port.copyScreen(dc, wholeCopy(kPatternRect.left + 13, kPatternRect.top + 21, *buffer), *buffer);
    EXPECT_EQ(mismatches(*buffer, 13, 21), 0);
    port.releaseDc(desktop, dc);
}

TEST_F(ScreenCaptureTest, EmptyBufferCopiesNothing) {
    const WindowHandle desktop = port.desktopWindow();
    const DcHandle dc = port.windowDc(desktop);
    for (const auto& size :
         {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}, std::pair{-4, -4}}) {
        auto buffer = port.createBuffer(size.first, size.second);
        EXPECT_EQ(buffer->width(), std::max(0, size.first));
        EXPECT_EQ(buffer->height(), std::max(0, size.second));
        EXPECT_NO_THROW(port.copyScreen(dc, wholeCopy(10, 10, *buffer), *buffer));
    }
    port.releaseDc(desktop, dc);
}

class ForeignBuffer : public CaptureBuffer {
  public:
    explicit ForeignBuffer(std::uintptr_t surface) : surface_(surface) {}
    std::int32_t width() const override { return 1; }
    std::int32_t height() const override { return 1; }
    std::uint8_t* row(std::int32_t) override { return pixel; }
    SurfaceHandle surface() const override { return SurfaceHandle{surface_}; }
    std::uint8_t pixel[4]{};

  private:
    std::uintptr_t surface_;
};

// A buffer some other port made: without a surface, or with one that is no memory DC (here the
// screen's own DC, which a copy into it would draw over).
TEST_F(ScreenCaptureTest, BufferWithoutACanvasIsRefused) {
    const DcHandle dc = port.windowDc(port.desktopWindow());
    for (const std::uintptr_t surface : {std::uintptr_t{0}, std::uintptr_t{dc}}) {
        ForeignBuffer foreign(surface);
        EXPECT_THROW(port.copyScreen(dc, wholeCopy(0, 0, foreign), foreign), Exception) << surface;
        EXPECT_THROW(canvasOf(foreign), Exception) << surface;
    }
    port.releaseDc(port.desktopWindow(), dc);
}

}  // namespace
}  // namespace ocutwin::test
