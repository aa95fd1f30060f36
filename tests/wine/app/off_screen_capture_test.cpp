// The capture on real GDI where the rectangle reaches off the screen, and the copy in bands:
// what each tick leaves in the buffer, through the viewer controller and the real screen port.
#include "bitmap_capture_buffer.h"
#include "exceptions.h"
#include "gdi_test_support.h"
#include "viewer_controller.h"
#include "win32_screen_port.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ocutwin::test {
namespace {

constexpr RECT kOnScreen{37, 53, 37 + 161, 53 + 91};

int mismatches(CaptureBuffer& buffer) {
    int count = 0;
    for (int y = 0; y < buffer.height(); ++y) {
        const std::uint8_t* row = buffer.row(y);
        for (int x = 0; x < buffer.width(); ++x) {
            if (!(pixelAt(row, x) == patternPixel(x, y))) ++count;
        }
    }
    return count;
}

class BandedCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dc = port.windowDc(port.desktopWindow());
        whole = port.createBuffer(161, 91);
        ASSERT_TRUE(pumpUntil([&] {
            port.copyScreen(dc, wholeCopy(kOnScreen.left, kOnScreen.top, *whole), *whole);
            return mismatches(*whole) == 0;
        })) << mismatches(*whole)
            << " pixels differ";
    }
    void TearDown() override { port.releaseDc(port.desktopWindow(), dc); }

    Win32ScreenPort port;
    PatternWindow pattern{kOnScreen};
    DcHandle dc = 0;
    std::unique_ptr<CaptureBuffer> whole;
};

// Bands of one row, of a height that does not divide the frame's, of one row short of it, of
// the frame's own height and taller: every band lands in its place.
TEST_F(BandedCopyTest, BandsOfAnyHeightGiveTheWholeCopysPixels) {
    for (const int rows : {1, 7, 13, 90, 91, 500}) {
        auto banded = port.createBuffer(161, 91);
        ScreenCopy copy = wholeCopy(kOnScreen.left, kOnScreen.top, *banded);
        copy.bandRows = rows;
        port.copyScreen(dc, copy, *banded);
        EXPECT_EQ(mismatches(*banded), 0) << "bands of " << rows << " rows";
    }
}

// The copy says whether it worked: from the desktop's DC it does, from a DC that is no DC it
// does not, and an empty part is nothing to fail at.
TEST_F(BandedCopyTest, TheCopyReportsWhetherItWorked) {
    auto buffer = port.createBuffer(161, 91);
    ScreenCopy copy = wholeCopy(kOnScreen.left, kOnScreen.top, *buffer);
    for (const int rows : {0, 10}) {
        copy.bandRows = rows;
        EXPECT_TRUE(port.copyScreen(dc, copy, *buffer)) << rows;
        EXPECT_FALSE(port.copyScreen(static_cast<DcHandle>(0x7ff0), copy, *buffer)) << rows;
    }
    EXPECT_TRUE(port.copyScreen(dc, ScreenCopy{}, *buffer));
}

// A part placed inside a larger buffer: only that part is written, in bands too.
TEST_F(BandedCopyTest, APartLandsAtItsPlaceAndLeavesTheRestAlone) {
    constexpr std::uint8_t kMarker = 0x5A;
    for (const int rows : {0, 4}) {
        auto buffer = port.createBuffer(200, 120);
        for (int y = 0; y < 120; ++y) std::memset(buffer->row(y), kMarker, 200 * 4);
        ScreenCopy copy;
        copy.from = ScreenRect{kOnScreen.left + 10, kOnScreen.top + 20, kOnScreen.left + 60,
                               kOnScreen.top + 45};
        copy.intoLeft = 33;
        copy.intoTop = 71;
        copy.bandRows = rows;
        port.copyScreen(dc, copy, *buffer);
        int wrong = 0;
        for (int y = 0; y < 120; ++y) {
            const std::uint8_t* row = buffer->row(y);
            for (int x = 0; x < 200; ++x) {
                const bool inside = x >= 33 && x < 83 && y >= 71 && y < 96;
                const Bgr expected = inside ? patternPixel(x - 33 + 10, y - 71 + 20)
                                            : Bgr{kMarker, kMarker, kMarker};
                if (!(pixelAt(row, x) == expected)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "bands of " << rows << " rows";
    }
}

// The measurement answers the whole copy or one of the band heights it tries (about 64, 128,
// 256, 384, 448 and 1024 KiB of rows, each shorter than the part); a part too small to band is
// copied whole.
TEST_F(BandedCopyTest, TheMeasuredBandHeightIsWholeOrOneOfTheTriedOnes) {
    auto buffer = port.createBuffer(1000, 200);
    const ScreenCopy copy = wholeCopy(0, 0, *buffer);
    const std::int32_t rows = port.fastestBandRows(dc, copy, *buffer);
    EXPECT_TRUE(rows == 0 || rows == 16 || rows == 32 || rows == 65 || rows == 98 || rows == 114)
        << rows;
    const ScreenCopy small = wholeCopy(kOnScreen.left, kOnScreen.top, *whole);
    EXPECT_EQ(port.fastestBandRows(dc, small, *whole), 0) << "91 rows of 161 pixels";
    ScreenCopy oneRow = copy;
    oneRow.from.bottom = oneRow.from.top + 1;
    EXPECT_EQ(port.fastestBandRows(dc, oneRow, *buffer), 0);
    EXPECT_EQ(port.fastestBandRows(dc, ScreenCopy{}, *buffer), 0);
}

// The window's side and the timers for a controller that is only set up and ticked here.
class PlainView final : public ViewPort {
  public:
    std::string shiftText() override { return shift; }
    void setPreviewSize(std::int32_t width, std::int32_t height) override {
        w = width;
        h = height;
    }
    std::int32_t previewWidth() override { return w; }
    std::int32_t previewHeight() override { return h; }
    void setWindowWidth(std::int32_t) override {}
    void setWindowHeight(std::int32_t) override {}
    std::int32_t scaledLength(std::int32_t at96) override { return at96; }
    void showFrame(CaptureBuffer&) override { ++shows; }
    PreviewSurface previewSurface() override { return {}; }  // the buffer is mixed in place
    void showSurface() override { ++shows; }

    std::string shift = "30";
    std::int32_t w = 0, h = 0;
    int shows = 0;
};

struct OffScreenWindow {
    const char* name;
    RECT rect;
    int shift;
};

void PrintTo(const OffScreenWindow& w, std::ostream* os) {
    *os << w.name;
}

class OffScreenTicks : public ::testing::TestWithParam<OffScreenWindow> {};

// Pixels of the buffer that differ from the anaglyph of the window's pattern where it is on the
// screen and of black where it is not.
int wrongPixels(const ViewerState& state, const RECT& rect, int shift) {
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const auto captured = [&](int x, int y) {
        const int sx = rect.left + x, sy = rect.top + y;
        const bool on =
            sx >= screen.left && sx < screen.right && sy >= screen.top && sy < screen.bottom;
        return on ? patternPixel(x, y) : Bgr{0, 0, 0};
    };
    const int half = state.Setup.CaptureWidth / 2;
    int wrong = 0;
    for (int y = 0; y < state.Setup.CaptureHeight; ++y) {
        const std::uint8_t* row = state.Setup.RowLines[static_cast<std::size_t>(y)];
        for (int x = 0; x < state.Setup.CaptureWidth; ++x) {
            Bgr expected = captured(x, y);
            if (x < half) {
                const Bgr cyan = captured(x + half - 1, y);
                expected = Bgr{cyan.blue, cyan.green, captured(x + shift, y).red};
            }
            if (!(pixelAt(row, x) == expected)) ++wrong;
        }
    }
    return wrong;
}

TEST_P(OffScreenTicks, ThePartOffTheScreenIsBlackAtEveryTick) {
    const OffScreenWindow& c = GetParam();
    PatternWindow window(c.rect);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == window.handle(); }));
    Win32ScreenPort port;
    PlainView view;
    view.shift = std::to_string(c.shift);
    PlainTimers timers;
    NoLink link;
    ViewerController controller(port, view, timers, link);
    controller.StartTimerTimer();
    const ViewerState& state = controller.state();
    ASSERT_EQ(state.Setup.CaptureWidth, c.rect.right - c.rect.left);
    ASSERT_EQ(state.Setup.CaptureHeight, c.rect.bottom - c.rect.top);
    // The pattern reaches the screen a little later: tick until the first frame is right.
    ASSERT_TRUE(pumpUntil([&] {
        controller.LoopTimerTimer();
        return wrongPixels(state, c.rect, c.shift) == 0;
    })) << wrongPixels(state, c.rect, c.shift)
        << " pixels wrong";
    for (int tick = 1; tick <= 5; ++tick) {
        controller.LoopTimerTimer();
        EXPECT_EQ(wrongPixels(state, c.rect, c.shift), 0) << "tick " << tick;
    }
    EXPECT_TRUE(controller.FormClose());
}

INSTANTIATE_TEST_SUITE_P(Table, OffScreenTicks,
                         ::testing::Values(OffScreenWindow{"left", {-100, 10, 540, 70}, 30},
                                           OffScreenWindow{"top_left", {-100, -60, 540, 40}, 30},
                                           OffScreenWindow{"on_screen", {20, 30, 260, 90}, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ocutwin::test
