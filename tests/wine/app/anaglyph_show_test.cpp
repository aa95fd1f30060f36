// One refresh tick end to end on real GDI: a window's pixels captured through the screen port,
// mixed in place through the row table, shown into the preview and painted on the screen. The
// expected anaglyph is worked out here from the pattern the window paints.
#include "anaglyph_mix.h"
#include "bitmap_capture_buffer.h"
#include "gdi_test_support.h"
#include "image.h"
#include "win32_screen_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace ocutwin::test {
namespace {

constexpr RECT kChartRect{37, 53, 37 + 161, 53 + 91};  // odd width: the middle column is odd out
constexpr RECT kHostRect{500, 400, 800, 600};

class AnaglyphShowTest : public ::testing::TestWithParam<int> {
  protected:
    PatternWindow chart{kChartRect};
    HostWindow host{kHostRect};
    TImage image{{"image", host.handle()}};
    Win32ScreenPort port;
};

TEST_P(AnaglyphShowTest, CaptureMixShowGivesTheAnaglyphOnTheScreen) {
    const int shift = GetParam();
    const WindowHandle desktop = port.desktopWindow();
    const DcHandle dc = port.windowDc(desktop);
    const ScreenRect r = port.windowRect(reinterpret_cast<WindowHandle>(chart.handle()));
    auto capture = port.createBuffer(r.right - r.left, r.bottom - r.top);
    const int width = capture->width();
    const int height = capture->height();
    const int halfWidth = width / 2;
    ASSERT_LE(shift, width - halfWidth) << "test case out of the mix's range";

    std::vector<std::uint8_t*> rowLines(2048);
    for (int i = 0; i < height; ++i) rowLines[i] = capture->row(i);
    image.setSize(halfWidth, height);

    // The chart's drawing reaches the screen a little later: tick until the capture is whole.
    const auto captured = [&] {
        port.copyScreen(dc, wholeCopy(r.left, r.top, *capture), *capture);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!(pixelAt(rowLines[y], x) == patternPixel(x, y))) return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(pumpUntil(captured));
    std::vector<std::uint8_t> fourthBytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) fourthBytes.push_back(rowLines[y][4 * x + 3]);
    }

    mixAnaglyphRows(rowLines.data(), height, halfWidth, halfWidth * 4 - 4, shift * 4);
    image.showFrom(canvasOf(*capture));

    int wrongInSurface = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = image.surface().row(y);
        for (int x = 0; x < halfWidth; ++x) {
            if (!(pixelAt(row, x) == anaglyphOfPattern(x, y, halfWidth, shift))) ++wrongInSurface;
        }
    }
    EXPECT_EQ(wrongInSurface, 0) << "of " << halfWidth * height << " preview pixels";

    // The capture's right half is untouched, and no fourth byte anywhere is written.
    int wrongInCapture = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rowLines[y][4 * x + 3] != fourthBytes[static_cast<std::size_t>(y) * width + x]) {
                ++wrongInCapture;
            }
            if (x >= halfWidth && !(pixelAt(rowLines[y], x) == patternPixel(x, y)))
                ++wrongInCapture;
        }
    }
    EXPECT_EQ(wrongInCapture, 0);

    // And the repaint puts exactly that on the screen.
    RECT onScreen{};
    GetWindowRect(image.handle(), &onScreen);
    auto shot = port.createBuffer(halfWidth, height);
    const auto painted = [&] {
        port.copyScreen(dc, wholeCopy(onScreen.left, onScreen.top, *shot), *shot);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < halfWidth; ++x) {
                if (!(pixelAt(shot->row(y), x) == anaglyphOfPattern(x, y, halfWidth, shift)))
                    return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(pumpUntil(painted));
    port.releaseDc(desktop, dc);
}

// 0: red stays in place; 30: the program's default; 81: the largest shift that stays in the row.
INSTANTIATE_TEST_SUITE_P(Shifts, AnaglyphShowTest, ::testing::Values(0, 1, 30, 81));

}  // namespace
}  // namespace ocutwin::test
