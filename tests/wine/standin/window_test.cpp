// The stand-in's window: where it is, what it is called, and that it paints as applications
// do: an accepted put only invalidates, and a paint asked for from another process
// (RedrawWindow with RDW_UPDATENOW, as the program asks) has the new angles on the screen, in
// that chart's column only, by the time it returns.
#include <gtest/gtest.h>

#include "dispatch_client.h"
#include "screen_pixels.h"
#include "standin_process.h"

namespace standin_tests {
namespace {

using ocutwin::testing::StandinProcess;

RECT windowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

TEST(Window, IsPlacedAndNamedAsAsked) {
    StandinProcess standin({L"--window", L"10,20,300,200"});
    const HWND hwnd = standin.window();
    ASSERT_TRUE(hwnd);
    const RECT r = windowRect(hwnd);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    EXPECT_STREQ(title, L"Standin - Book1");
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST(Window, BorderlessHasNoFrame) {
    StandinProcess standin({L"--borderless", L"--window", L"0,0,320,240"});
    const HWND hwnd = standin.window();
    ASSERT_TRUE(hwnd);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
}

// A new window reaches the X server a little after it is made: wait (bounded) until its light
// sheet shows in both top corners before comparing pictures.
bool waitUntilShown(const RECT& rect) {
    const auto light = [](std::uint32_t p) {
        return (p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200;
    };
    const DWORD start = GetTickCount();
    for (;;) {
        const Pixels shot = captureScreen(rect);
        if (light(shot.at(1, 1)) && light(shot.at(shot.width - 2, 1))) return true;
        if (GetTickCount() - start > 10000) return false;
        Sleep(20);
    }
}

// What the program does before it copies the screen after a put: the paint of what the put
// invalidated, which waits for the stand-in's thread, between two messages sent to that
// thread; the second returns only once a paint the stand-in had begun by itself is over.
void paintNow(HWND hwnd) {
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored));
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_TRUE(SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored));
}

class ScreenPicture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(waitUntilShown(rect_)); }
    Pixels capture() const { return captureScreen(rect_); }
    Pixels paintedCapture() const {
        paintNow(standin_.window());
        return captureScreen(rect_);
    }

    const ocutwin::ComInit apartment_;
    StandinProcess standin_{{L"--borderless", L"--window", L"0,0,640,480", L"--foreground"}};
    RECT rect_ = windowRect(standin_.window());
    ComPtr<IDispatch> app_ = attachApplication();
};

TEST_F(ScreenPicture, APutIsOnScreenOnceItsPaintReturnsInItsOwnColumn) {
    struct Case {
        int chart;
        const wchar_t* property;
        int value;
    };
    std::vector<Case> cases;
    for (int step = 1; step <= 6; ++step) {
        cases.push_back({1, L"Rotation", 20 + step});
        cases.push_back({2, L"Elevation", 15 - step});
        cases.push_back({1, L"Elevation", 15 + step});
        cases.push_back({2, L"Rotation", 20 - step});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chart " << c.chart << " " << c.property << " = " << c.value);
        const auto chart = chartOf(app_.Get(), c.chart);
        const Pixels before = capture();
        ASSERT_EQ(put(chart.Get(), c.property, Arg::i4(c.value)).hr, S_OK);
        const Pixels after = paintedCapture();
        const int left = after.differences(before, 0, 0, 320, 480);
        const int right = after.differences(before, 320, 0, 640, 480);
        EXPECT_GT(c.chart == 1 ? left : right, 0);
        EXPECT_EQ(c.chart == 1 ? right : left, 0);
    }
}

TEST_F(ScreenPicture, ShowStrongRedAndCyanOnALightSheet) {
    const Pixels shot = capture();
    int red = 0;
    int cyan = 0;
    for (const auto p : shot.data) {
        const int r = (p >> 16) & 0xFF;
        const int g = (p >> 8) & 0xFF;
        const int b = p & 0xFF;
        red += r > 150 && g < 80 && b < 80;
        cyan += r < 60 && b > 150;
    }
    EXPECT_GT(red, 2000);
    EXPECT_GT(cyan, 2000);
    const auto corner = shot.at(1, 1);
    EXPECT_GT(corner & 0xFF, 200u);
    EXPECT_GT((corner >> 8) & 0xFF, 200u);
    EXPECT_GT((corner >> 16) & 0xFF, 200u);
}

TEST_F(ScreenPicture, ARefusedPutLeavesThePictureAlone) {
    const auto chart = chartOf(app_.Get(), 1);
    const Pixels before = capture();
    ASSERT_EQ(put(chart.Get(), L"Rotation", Arg::i4(400)).hr, DISP_E_EXCEPTION);
    EXPECT_EQ(paintedCapture().differences(before, 0, 0, 640, 480), 0);
}

// A put does not paint: with a slow paint the put has long returned when the picture changes,
// and the paint asked for afterwards waits for it.
TEST(SlowPaint, APutOnlyInvalidatesAndTheAskedForPaintWaitsForTheDrawing) {
    const ocutwin::ComInit apartment;
    StandinProcess standin{
        {L"--borderless", L"--window", L"0,0,640,480", L"--foreground", L"--paint-ms", L"400"}};
    const RECT rect = windowRect(standin.window());
    ASSERT_TRUE(waitUntilShown(rect));
    const auto app = attachApplication();
    const auto chart = chartOf(app.Get(), 1);
    const Pixels before = captureScreen(rect);
    const DWORD start = GetTickCount();
    ASSERT_EQ(put(chart.Get(), L"Rotation", Arg::i4(60)).hr, S_OK);
    const DWORD putTook = GetTickCount() - start;
    const Pixels rightAfter = captureScreen(rect);
    paintNow(standin.window());
    const DWORD paintDone = GetTickCount() - start;
    const Pixels painted = captureScreen(rect);
    EXPECT_LT(putTook, 300u);
    EXPECT_EQ(rightAfter.differences(before, 0, 0, 640, 480), 0);
    EXPECT_GE(paintDone, 390u);
    EXPECT_GT(painted.differences(before, 0, 0, 320, 480), 0);
    EXPECT_EQ(painted.differences(before, 320, 0, 640, 480), 0);
}

TEST(WindowColumns, ThreeChartsShareTheWidth) {
    StandinProcess standin(
        {L"--charts", L"3", L"--borderless", L"--window", L"0,0,600,300", L"--foreground"});
    const RECT rect = windowRect(standin.window());
    ASSERT_TRUE(waitUntilShown(rect));
    const Pixels before = captureScreen(rect);
    ASSERT_TRUE(standin.command("set 3 200 40"));
    paintNow(standin.window());
    const Pixels after = captureScreen(rect);
    EXPECT_EQ(after.differences(before, 0, 0, 400, 300), 0);
    EXPECT_GT(after.differences(before, 400, 0, 600, 300), 0);
}

}  // namespace
}  // namespace standin_tests
