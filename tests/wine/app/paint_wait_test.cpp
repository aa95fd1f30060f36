// The screen port's wait for a paint, against the stand-in in its own process: a put only
// invalidates its chart, the stand-in paints it later and slowly, or only when asked; the copy
// the drag step makes after awaitPaint shows the turned chart, a copy made at once does not.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "application.h"
#include "chart_link.h"
#include "standin_process.h"
#include "win32_screen_port.h"

namespace ocutwin::test {
namespace {

using ocutwin::testing::StandinProcess;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Pixels that differ between the two copies in the columns [x0, x1).
int differences(CaptureBuffer& a, CaptureBuffer& b, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += std::memcmp(a.row(y) + 4 * x, b.row(y) + 4 * x, 3) != 0;
        }
    }
    return count;
}

class PaintWaitTest : public ::testing::Test {
  protected:
    std::unique_ptr<CaptureBuffer> copy() {
        auto buffer = port_.createBuffer(kWidth, kHeight);
        const WindowHandle desktop = port_.desktopWindow();
        const DcHandle dc = port_.windowDc(desktop);
        port_.copyScreen(dc, ScreenCopy{ScreenRect{0, 0, kWidth, kHeight}, 0, 0, 0}, *buffer);
        port_.releaseDc(desktop, dc);
        return buffer;
    }
    // A new window reaches the screen a little after it is made: until two copies agree and
    // the top-left pixel is the light sheet, bounded.
    bool settled() {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 10000) {
            auto first = copy();
            Sleep(50);
            auto second = copy();
            const std::uint8_t* p = second->row(1) + 4;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200 &&
                differences(*first, *second, 0, kWidth) == 0) {
                return true;
            }
        }
        return false;
    }

    ComInit com_;
    Win32ScreenPort port_;
};

// How the stand-in leaves its paint: late and slow, or only when another thread asks for it.
struct LatePaint {
    const char* name;
    std::vector<std::wstring> args;
};
void PrintTo(const LatePaint& paint, std::ostream* out) {
    *out << paint.name;
}

class PaintWaitFor : public PaintWaitTest, public ::testing::WithParamInterface<LatePaint> {};

TEST_P(PaintWaitFor, TheCopyAfterTheWaitShowsWhatThePaintDrewAndOnlyThat) {
    std::vector<std::wstring> args = {L"--borderless", L"--window", L"0,0,640,480",
                                      L"--foreground"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    StandinProcess standin(args);
    const HWND window = standin.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(settled());
    const OleVariant application = ChartLink::attach("Excel.Application");
    const OleVariant chart = ChartLink::get(
        ChartLink::get(ChartLink::get(application, "ActiveSheet"), "ChartObjects", 1), "Chart");
    for (const std::int32_t rotation : {60, 100}) {
        SCOPED_TRACE(rotation);
        const auto before = copy();
        ChartLink::put(chart, "Rotation", rotation);
        const auto atOnce = copy();
        port_.awaitPaint(reinterpret_cast<WindowHandle>(window));
        const auto waited = copy();
        // The fault the wait mends: straight after the put the old chart is on the screen.
        EXPECT_EQ(differences(*atOnce, *before, 0, kWidth), 0);
        EXPECT_GT(differences(*waited, *before, 0, kWidth / 2), 0);
        EXPECT_EQ(differences(*waited, *before, kWidth / 2, kWidth), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Standin, PaintWaitFor,
                         ::testing::Values(LatePaint{"Slow", {L"--paint-ms", L"300"}},
                                           LatePaint{"WhenAsked", {L"--paint-when-asked"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window whose thread does not answer holds the step for the bound only, not for ever.
TEST_F(PaintWaitTest, AWindowThatDoesNotAnswerHoldsTheWaitForTheBoundOnly) {
    StandinProcess standin({L"--borderless", L"--window", L"0,0,640,480", L"--paint-ms", L"3000"});
    const HWND window = standin.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(standin.command("set 1 50 20"));  // invalidates: the 3 s paint starts
    Sleep(100);
    const DWORD start = GetTickCount();
    port_.awaitPaint(reinterpret_cast<WindowHandle>(window));
    const DWORD took = GetTickCount() - start;
    EXPECT_LT(took, 1500u);
    EXPECT_GE(took, 400u);
}

}  // namespace
}  // namespace ocutwin::test
