/*
 * Drives real windows through the form and application classes and checks the results with plain
 * Win32 queries. The centring arithmetic is tested on its own with numbers, then again through a
 * shown form. Tests on the fixture share a form with a fixed starting rectangle, while the main
 * form tests build their own application, hand it a form and mostly let its message loop run until
 * a posted close ends it.
 */
#include "form.h"

#include "application.h"
#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace ocutwin {
namespace {

// Screen coordinates of the whole window, frame included; it works on hidden windows too, and the
// rectangle stays all zero if the call fails.
RECT windowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

TEST(CentredPosition, RoundsTowardZeroAndNeverGoesNegative) {
    // Half the leftover space, rounded down and held at zero: 801 - 330 = 471 gives 235, and 800 -
    // 1200 = -400 gives 0. Each axis is held separately, so a form that is too wide is still
    // centred vertically.
    const struct {
        int screenW, screenH, w, h;
        LONG x, y;
    } cases[] = {{800, 600, 330, 90, 235, 255}, {1280, 1024, 330, 90, 475, 467},
                 {801, 601, 330, 90, 235, 255}, {800, 600, 801, 603, 0, 0},
                 {800, 600, 1200, 90, 0, 255},  {800, 600, 800, 600, 0, 0}};
    for (const auto& c : cases) {
        const POINT p = centredPosition(c.screenW, c.screenH, c.w, c.h);
        EXPECT_EQ(p.x, c.x) << c.screenW << "x" << c.screenH << " " << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.screenW << "x" << c.screenH << " " << c.w << "x" << c.h;
    }
}

class FormTest : public ::testing::Test {
  protected:
    // The window exists but has not been shown when a test body starts; 383, 550 is the corner
    // later tests expect to find unchanged.
    FormTest() { form.createWindow(L"TShellTestForm", "form", 383, 550, 482, 286); }
    // Declared before the form, so it is constructed first and destroyed last.
    Application app;
    TForm form{"Form"};
};

TEST_F(FormTest, FirstShowIsCentredOnTheWholePrimaryScreenOnlyOnce) {
    form.setPosition(FormPosition::ScreenCenter);
    form.setWidth(330);
    form.setHeight(90);
    form.show();
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    RECT r = windowRect(form.handle());
    EXPECT_EQ(r.left, std::max(0, (cx - 330) / 2));
    EXPECT_EQ(r.top, std::max(0, (cy - 90) / 2));
    EXPECT_EQ(r.right - r.left, 330);
    EXPECT_EQ(r.bottom - r.top, 90);

    // Moves the form off centre, then hides it, so a second centring on show would be visible as a
    // changed corner.
    SetWindowPos(form.handle(), nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(form.handle(), SW_HIDE);
    form.show();
    r = windowRect(form.handle());
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
}

TEST_F(FormTest, DesignedPositionIsKept) {
    form.show();
    const RECT r = windowRect(form.handle());
    EXPECT_EQ(r.left, 383);
    EXPECT_EQ(r.top, 550);
}

TEST_F(FormTest, WidthAndHeightKeepTheTopLeftCorner) {
    form.setWidth(360);
    form.setHeight(520);
    const RECT r = windowRect(form.handle());
    EXPECT_EQ(r.left, 383);
    EXPECT_EQ(r.top, 550);
    EXPECT_EQ(r.right - r.left, 360);
    EXPECT_EQ(r.bottom - r.top, 520);
}

TEST_F(FormTest, CloseBoxAndCloseRunOnCloseThenHide) {
    int closes = 0;
    // Captured by reference, so changing it between the two closes makes the same handler first
    // refuse and then agree.
    CloseAction answer = CloseAction::None;
    form.onClose = [&](CloseAction& action) {
        EXPECT_EQ(action, CloseAction::Hide);
        ++closes;
        action = answer;
    };
    form.show();
    form.close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(IsWindowVisible(form.handle())) << "a refused close keeps the form";
    answer = CloseAction::Hide;
    SendMessageW(form.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(IsWindowVisible(form.handle()));
}

// A plain form made the application's main form, owned by its window as the program's is.
TForm& installMainForm(Application& app) {
    // The second argument becomes the window's owner, which the closing test confirms with
    // GW_OWNER.
    auto owned = std::make_unique<TForm>("Main", app.handle());
    // Taken before the move: moving the pointer leaves the object at the same address.
    TForm& form = *owned;
    form.createWindow(L"TShellTestForm", "main", 10, 10, 200, 100);
    app.setMainForm(std::move(owned));
    return form;
}

TEST(MainForm, ClosingTheMainFormEndsTheLoop) {
    Application app;
    TForm& form = installMainForm(app);
    int closes = 0;
    form.onClose = [&](CloseAction&) { ++closes; };
    // The close comes from inside the loop, as a click on the close box would.
    PostMessageW(form.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Returning at all is part of the test, since a loop that missed the close would hang here.
    app.run();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(IsWindowVisible(form.handle()));
    EXPECT_TRUE(IsWindowVisible(app.handle()) == FALSE) << "the taskbar button goes too";
    EXPECT_EQ(GetWindow(form.handle(), GW_OWNER), app.handle());
}

TEST(MainForm, FirstShowHonoursTheStartupShowCommand) {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    // wShowWindow holds a meaningful value only when the flag is set.
    const int startup = (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWNORMAL;
    const bool minimised = startup == SW_SHOWMINIMIZED || startup == SW_SHOWMINNOACTIVE ||
                           startup == SW_MINIMIZE || startup == SW_FORCEMINIMIZE;
    const bool maximised = startup == SW_SHOWMAXIMIZED;

    Application app;
    TForm& form = installMainForm(app);
    // Starting values are the opposite of an ordinary start, so a handler that never ran cannot
    // pass.
    bool visible = false;
    bool iconic = true;
    bool zoomed = true;
    // Seen from inside the loop, as the first showing left the form.
    form.onClose = [&](CloseAction&) {
        visible = IsWindowVisible(form.handle());
        iconic = IsIconic(form.handle());
        zoomed = IsZoomed(form.handle());
    };
    PostMessageW(form.handle(), WM_CLOSE, 0, 0);
    app.run();
    EXPECT_TRUE(visible) << "startup show command " << startup;
    EXPECT_EQ(iconic, minimised) << "startup show command " << startup;
    EXPECT_EQ(zoomed, maximised) << "startup show command " << startup;
}

TEST(MainForm, MinimisingTheMainFormMinimisesTheApplication) {
    Application app;
    TForm& form = installMainForm(app);
    form.show();
    ShowWindow(app.handle(), SW_SHOWNOACTIVATE);
    SendMessageW(form.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(app.handle())) << "the taskbar button's window is minimised";
    // Windows hides owned windows when their owner is minimised, so the form does not become
    // iconic itself.
    EXPECT_FALSE(IsIconic(form.handle())) << "the form goes with its owner, not on its own";
}

}  // namespace
}  // namespace ocutwin
