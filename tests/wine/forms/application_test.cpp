/*
 * Checks the application object: the title it takes from the executable's path, its single
 * instance, and the message box it makes of an exception. showException turns the error into a
 * text, picks an owner window and calls the current box function. A MessageBoxWatcher notes the
 * real boxes and is made before the error is raised, since MessageBoxW returns only once its box
 * is answered. Two tests put in a box function of their own, which logs to the shared gBoxCalls;
 * they clear the log first and put the earlier function back afterwards.
 */
#include "application.h"

#include "button.h"
#include "exceptions.h"
#include "form.h"
#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace ocutwin {
namespace {

using testing::MessageBoxWatcher;

// This executable is wine_forms_tests.exe, somewhere.
constexpr wchar_t kTitle[] = L"wine_forms_tests";

std::wstring textOf(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return buffer;
}

class ApplicationTest : public ::testing::Test {
  protected:
    // Made anew for each test and gone after it, as a second Application beside it would throw.
    Application app;
};

TEST_F(ApplicationTest, TheApplicationWindowCarriesTheTitleOfTheExecutable) {
    EXPECT_EQ(textOf(app.handle()), kTitle);
    RECT r{};
    GetWindowRect(app.handle(), &r);
    EXPECT_TRUE(IsRectEmpty(&r)) << "the application window is never seen";
    RECT onScreen{};
    // The virtual screen spans all monitors and may start at negative coordinates, so its right
    // and bottom are origin plus size.
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // IntersectRect answers FALSE for an empty rectangle wherever it lies, so the window's corner
    // is widened to one pixel to give the check a meaning.
    const RECT pixel{r.left, r.top, r.left + 1, r.top + 1};
    EXPECT_FALSE(IntersectRect(&onScreen, &pixel, &screen)) << "not even a pixel of it on screen";
    EXPECT_EQ(Application::instance(), &app);
}

TEST(ApplicationTitle, SystemLowerCasesBeyondAscii) {
    // The title is the file name up to its first dot, with the first character kept as it is and
    // the rest in lower case: ÄÖÜ.Viewer.exe gives Äöü. The dot in the folder x.y does not count,
    // and the surrogate pair comes through whole, with the A and B after it lowered.
    const struct {
        const wchar_t* path;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\Program Files\\Ocutwin\\OCUTWIN.EXE", L"Ocutwin"},
        {L"Z:\\x.y\\ÄÖÜ.Viewer.exe", L"Äöü"},
        {L"C:\\ΑΒΓ.exe", L"Αβγ"},
        {L"C:\\ｏｃｕＴＷＩＮ.exe", L"ｏｃｕｔｗｉｎ"},
        {L"C:\\\U0001D400AB.exe", L"\U0001D400ab"},  // the first character is a surrogate pair
        {L"ocutwin", L"ocutwin"},
    };
    for (const auto& c : cases) EXPECT_EQ(applicationTitleOf(c.path), c.title) << c.path;
}

TEST_F(ApplicationTest, ASecondApplicationIsRefused) {
    EXPECT_THROW(Application second, Exception);
    // The constructor that threw must not have replaced or cleared the instance.
    EXPECT_EQ(Application::instance(), &app);
}

TEST_F(ApplicationTest, ErrorBoxIsOwnedByTheApplicationWindowWithOkAndTheErrorIcon) {
    const MessageBoxWatcher watcher;
    app.showException(std::make_exception_ptr(EOleSysError("操作は失敗しました", 0x800401E3)));
    ASSERT_EQ(watcher.boxes().size(), 1u);
    const auto& box = watcher.boxes()[0];
    EXPECT_EQ(box.caption, kTitle);
    EXPECT_EQ(box.text, L"操作は失敗しました.");
    EXPECT_EQ(box.owner, app.handle());
    EXPECT_TRUE(box.errorIcon);
    EXPECT_TRUE(box.okOnly);
}

struct BoxCall {
    HWND owner;
    UINT type;
};
// Global because the box functions below are plain functions with no context passed to them.
std::vector<BoxCall> gBoxCalls;

int WINAPI recordBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    gBoxCalls.push_back({owner, type});
    // Passes the call on, so a real box still comes up for the watcher.
    return MessageBoxW(owner, text, caption, type);
}

// Where the system decides (a box from a program in the background may be kept from the front,
// and Wine does not make a box topmost), what the program asks of it.
TEST_F(ApplicationTest, TheBoxAsksForTheFrontAndToStayAboveTheOtherWindows) {
    gBoxCalls.clear();
    const Application::BoxFunction previous = Application::setBoxFunction(&recordBox);
    {
        const MessageBoxWatcher watcher;
        app.showException(std::make_exception_ptr(Exception("x")));
        ASSERT_EQ(watcher.boxes().size(), 1u);
    }
    Application::setBoxFunction(previous);
    ASSERT_EQ(gBoxCalls.size(), 1u);
    EXPECT_EQ(gBoxCalls[0].owner, app.handle());
    // Compared whole, so an extra flag fails the test as much as a missing one.
    EXPECT_EQ(gBoxCalls[0].type,
              static_cast<UINT>(MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST));
}

// A box raised while another is up: the upper one is owned by the lower, as a box of a box,
// so that the lower one is answerable again, not the hidden application window, when the
// upper one goes.
Application* gRaisingApp = nullptr;
HWND gLowerBox = nullptr;

// Runs twice. The first call finds one entry, puts up the lower dialog and raises the second
// error, which leads back in here; that call finds two entries and returns at once, which ends the
// recursion. Neither shows a real box, so no watcher is needed.
int WINAPI raiseASecondBoxInsideTheFirst(HWND owner, LPCWSTR, LPCWSTR, UINT type) {
    gBoxCalls.push_back({owner, type});
    if (gBoxCalls.size() == 1) {
        // Stands for the first box while it is up: a dialog of this thread, shown and enabled.
        gLowerBox = CreateWindowExW(0, L"#32770", L"lower", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40,
                                    owner, nullptr, nullptr, nullptr);
        gRaisingApp->showException(std::make_exception_ptr(Exception("upper")));
        DestroyWindow(gLowerBox);
    }
    return IDOK;
}

TEST_F(ApplicationTest, ABoxRaisedWhileAnotherIsUpIsOwnedByThatBox) {
    gBoxCalls.clear();
    gRaisingApp = &app;
    const Application::BoxFunction previous =
        Application::setBoxFunction(&raiseASecondBoxInsideTheFirst);
    app.showException(std::make_exception_ptr(Exception("lower")));
    Application::setBoxFunction(previous);
    ASSERT_EQ(gBoxCalls.size(), 2u);
    EXPECT_EQ(gBoxCalls[0].owner, app.handle());
    ASSERT_NE(gLowerBox, nullptr);
    EXPECT_EQ(gBoxCalls[1].owner, gLowerBox);
    EXPECT_TRUE(IsWindowEnabled(app.handle()));
}

struct MessageCase {
    std::exception_ptr error;
    const wchar_t* shown;
};

TEST_F(ApplicationTest, ErrorBoxTextFollowsTheFullStopRule) {
    // A full stop is added after a letter, a digit or a Japanese character such as ん, and not
    // after an exclamation mark, a full stop, a closing bracket or a blank. The Japanese full stop
    // does not count as one, so 終了。 gets another.
    const MessageCase cases[] = {
        {std::make_exception_ptr(Exception("Resource TMAINFORM not found")),
         L"Resource TMAINFORM not found."},
        {std::make_exception_ptr(Exception("Stopped!")), L"Stopped!"},
        {std::make_exception_ptr(Exception("Done.")), L"Done."},
        {std::make_exception_ptr(Exception("a (b)")), L"a (b)"},
        {std::make_exception_ptr(Exception("trailing ")), L"trailing "},
        {std::make_exception_ptr(EConvertError("'abc' は整数ではありません")),
         L"'abc' は整数ではありません."},
        {std::make_exception_ptr(Exception("終了。")), L"終了。."},
        {std::make_exception_ptr(Exception("9")), L"9."},
        // Not an Exception: shown as one with an empty message.
        {std::make_exception_ptr(std::runtime_error("hidden")), L""},
        {std::make_exception_ptr(42), L""},
    };
    const MessageBoxWatcher watcher;
    for (const auto& c : cases) app.showException(c.error);
    // Stops here if a box is missing, since the loop finds the boxes by the index of their case,
    // in the order raised.
    ASSERT_EQ(watcher.boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(watcher.boxes()[i].text, cases[i].shown) << i;
        EXPECT_EQ(watcher.boxes()[i].caption, kTitle) << i;
    }
}

TEST_F(ApplicationTest, OtherWindowsAreDisabledWhileTheBoxIsUp) {
    TForm form("Main");
    form.createWindow(L"TShellTestForm", "main", 10, 10, 200, 100);
    form.show();
    TForm floating("Floating");
    floating.createWindow(L"TShellTestForm", "floating", 300, 10, 100, 100);
    floating.show(SW_SHOWNOACTIVATE);
    TForm alreadyDisabled("Disabled");
    alreadyDisabled.createWindow(L"TShellTestForm", "disabled", 10, 300, 100, 100);
    alreadyDisabled.show(SW_SHOWNOACTIVATE);
    // Disabled before the box comes up: afterwards each window must be back in its earlier state,
    // not simply enabled.
    EnableWindow(alreadyDisabled.handle(), FALSE);

    {
        const MessageBoxWatcher watcher(
            {form.handle(), floating.handle(), alreadyDisabled.handle()});
        app.showException(std::make_exception_ptr(Exception("x")));
        ASSERT_EQ(watcher.boxes().size(), 1u);
        EXPECT_EQ(watcher.boxes()[0].watchedEnabled, (std::vector<bool>{false, false, false}));
    }
    EXPECT_TRUE(IsWindowEnabled(form.handle()));
    EXPECT_TRUE(IsWindowEnabled(floating.handle()));
    EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.handle()))
        << "re-enabled what was disabled before";
}

TEST_F(ApplicationTest, AnErrorInAClickHandlerIsShownAndTheProgramCarriesOn) {
    TForm form("Main");
    form.createWindow(L"TShellTestForm", "main", 10, 10, 200, 100);
    auto& button = form.addControl<TButton>(CreateArgs{"Fails", form.handle()});
    button.setBounds(0, 0, 80, 30);  // a click lands inside the button only
    int clicks = 0;
    button.onClick = [&] {
        ++clicks;
        throw Exception("クリックに失敗");
    };
    const MessageBoxWatcher watcher;
    SendMessageW(button.handle(), BM_CLICK, 0, 0);
    // SendMessageW returns only after the handler has run and its box is answered. The second
    // click shows that the first error was caught on the way and left the button working.
    SendMessageW(button.handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(watcher.boxes().size(), 2u);
    EXPECT_EQ(watcher.boxes()[1].text, L"クリックに失敗.");
    EXPECT_EQ(watcher.boxes()[1].owner, app.handle());
}

}  // namespace
}  // namespace ocutwin
