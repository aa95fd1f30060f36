#include "main_form_scene.h"

#include "message_pump.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ocutwin::test {
namespace {

// The placement has to match kStandinRect, against which the set-up's measurements are asserted.
std::vector<std::wstring> withPlacement(std::vector<std::wstring> args) {
    const std::vector<std::wstring> placement = {L"--borderless", L"--window", L"0,0,640,480",
                                                 L"--exit-after-ms", L"600000"};
    args.insert(args.begin(), placement.begin(), placement.end());
    return args;
}

}  // namespace

MainFormScene::MainFormScene(std::vector<std::wstring> standinArgs)
    : standin(withPlacement(std::move(standinArgs))) {
    // The pointer away from every window, so that no move of its reaches the preview.
    SetCursorPos(1270, 1010);
    form = std::make_unique<TMainForm>(app.handle(), &screen);
    form->show();
    SetWindowPos(form->handle(), nullptr, 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pump();
}

// The first pump handles what closing posted while the form still exists; the second takes what
// its destruction left in the queue.
MainFormScene::~MainFormScene() {
    form->close();
    pump();
    form.reset();
    pump();
}

void MainFormScene::pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) app.processMessage(msg);
}

bool MainFormScene::pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    return ocutwin::testing::pumpWithUntil([this] { pump(); }, done, timeoutMs);
}

HWND MainFormScene::control(const char* name) const {
    TControl* found = form->findControl(name);
    return found ? found->handle() : nullptr;
}

void MainFormScene::clickStart() {
    SendMessageW(control("StartStopButton"), BM_CLICK, 0, 0);
}

// A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// as well.
void MainFormScene::setUpOnTheStandin() {
    clickStart();
    ASSERT_TRUE(form->controller().state().ExcelApp) << "Start linked to nothing";
    const HWND window = standin.window();
    ASSERT_TRUE(standin.command("raise"));
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == window; }));
    // Whatever the stand-in has still to paint, painted now, so that the set-up starts from a
    // still picture.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    form->findTimer("StartTimer")->onTimer();
    dynamic_cast<TButton&>(*form->findControl("StopBtn")).onClick();
    pump();
    ASSERT_EQ(setup().ForegroundWnd, reinterpret_cast<WindowHandle>(window));
    ASSERT_EQ(setup().WinLeft, kStandinRect.left);
    ASSERT_EQ(setup().WinTop, kStandinRect.top);
    ASSERT_EQ(setup().CaptureWidth, kStandinRect.right - kStandinRect.left);
    ASSERT_EQ(setup().CaptureHeight, kStandinRect.bottom - kStandinRect.top);
    ASSERT_FALSE(form->findTimer("LoopTimer")->enabled());
}

void MainFormScene::tick() {
    form->findTimer("LoopTimer")->onTimer();
    pump();
}

// Posted, so all three wait in order until the pump; the points are in the preview's client
// coordinates.
void MainFormScene::drag(POINT from, POINT to) {
    const HWND preview = control("image");
    PostMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    PostMessageW(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessageW(preview, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    pump();
}

std::unique_ptr<CaptureBuffer> MainFormScene::copyOf(const ScreenRect& area) {
    Win32ScreenPort port;
    auto buffer = port.createBuffer(area.right - area.left, area.bottom - area.top);
    const WindowHandle desktop = port.desktopWindow();
    const DcHandle dc = port.windowDc(desktop);
    port.copyScreen(dc, ScreenCopy{area, 0, 0, 0}, *buffer);
    port.releaseDc(desktop, dc);
    return buffer;
}

// On timeout the test is marked failed but the last copy is still returned, so callers can
// dereference the result.
std::unique_ptr<CaptureBuffer> MainFormScene::settledCopy(const ScreenRect& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    auto last = copyOf(area);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        // The condition is never true, so this pumps for the full 50 ms and the main window keeps
        // painting between copies.
        pumpUntil([] { return false; }, 50);
        auto next = copyOf(area);
        if (differences(*last, *next, 0, width, height) == 0) return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the screen did not come to rest";
    return last;
}

// Pixels take four bytes and the fourth is ignored: column 320 starts at byte 1280, and bytes 1280
// to 1282 are compared. Both buffers must have at least x1 columns and `height` rows, as nothing
// is checked here.
int differences(CaptureBuffer& a, CaptureBuffer& b, int x0, int x1, int height) {
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = x0; x < x1; ++x)
            count += std::memcmp(a.row(y) + 4 * x, b.row(y) + 4 * x, 3) != 0;
    }
    return count;
}

}  // namespace ocutwin::test
