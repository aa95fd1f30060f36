// The floating tool window beside the main window: no activation, close button and close
// requests, hidden while the application is inactive, Esc back to the main window.
#include "dock_fixture.h"

#include <atomic>
#include <thread>

namespace ocutwin::test {
namespace {

using Floating = DockTest;

// Plays clicks, keys and application switches against a floating tool window and checks who holds
// the activation, the focus and the screen. A test floats the window with floated() and then acts
// on it by real input, by sent or posted messages, or through OtherApplication, whose window
// belongs to a second thread. What other threads cause arrives through this thread's queue, so
// results are awaited by pumping. Two states are kept apart: shown() tells whether the user closed
// the window, while its visibility also drops when the application is inactive.
void click(POINT at) {
    playInput([&](InputScript& in) {
        in.moveTo(at);
        in.leftDown();
        in.leftUp();
        in.waitForCapture(false);
    });
    pumpPending();
}

// Returns the scene it was given, now floating, with the queue emptied so that the frame is on the
// screen before any input.
DockScene& floated(DockScene& scene) {
    scene.tool.floatAt(POINT{200, 420});
    pumpPending();
    return scene;
}

TEST_F(Floating, ClicksOnItLeaveTheMainWindowActive) {
    DockScene scene;
    floated(scene);
    const HWND frame = scene.tool.floatingHandle();
    struct Case {
        const char* what;
        POINT at;
    };
    // The points are worked out once for all three clicks, which is sound because none of them
    // moves the window.
    const Case cases[] = {
        {"empty space", toScreen(scene.tool.clientHandle(), POINT{450, 16})},
        {"caption", hitPoint(frame, HTCAPTION)},
        {"button", toScreen(scene.button.handle(), POINT{40, 16})},
    };
    for (const Case& c : cases) {
        click(c.at);
        EXPECT_EQ(GetForegroundWindow(), scene.form.handle()) << c.what;
        EXPECT_EQ(GetActiveWindow(), scene.form.handle()) << c.what;
        // A button normally takes the focus when pressed; here it has to stay in the form's text
        // box.
        EXPECT_EQ(GetFocus(), scene.mainEdit.handle()) << c.what;
        EXPECT_TRUE(IsWindowVisible(frame)) << c.what;
    }
    // One of the three clicks hits the button.
    EXPECT_EQ(scene.button.clicks, 1) << "the button works without taking the focus";
}

TEST_F(Floating, CloseButtonHidesItForGoodAndTheDockStaysEmpty) {
    DockScene scene;
    const int layoutsBefore = scene.layoutRequests;
    floated(scene);
    const HWND frame = scene.tool.floatingHandle();
    const POINT close = hitPoint(frame, HTCLOSE);
    // An x of -1 means that no point of the window gave this hit code.
    ASSERT_NE(close.x, -1) << "a close button on the caption";
    click(close);
    EXPECT_FALSE(IsWindowVisible(frame));
    // Closing clears shown() as well, unlike the hiding during inactivity, and that keeps the
    // window from returning.
    EXPECT_FALSE(scene.tool.shown());
    EXPECT_EQ(scene.dock.height(), 0);
    EXPECT_GT(scene.layoutRequests, layoutsBefore);
    EXPECT_EQ(scene.form.closeRequests, 0) << "only the tool window closed";
    EXPECT_EQ(GetActiveWindow(), scene.form.handle());

    // Nothing brings it back: not the application coming back to the front...
    SendMessageW(frame, WM_ACTIVATEAPP, FALSE, 0);
    // The pair of messages imitates a switch away and back without a second application.
    SendMessageW(frame, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_FALSE(IsWindowVisible(frame));
    // ...nor docking it.
    scene.tool.dock();
    EXPECT_FALSE(IsWindowVisible(scene.tool.handle()));
    EXPECT_EQ(scene.dock.height(), 0);
}

// A way of asking the frame to close other than a click on its close button.
struct CloseRequest {
    const char* what;
    UINT msg;
    WPARAM wp;
};

// The case as a failure names it.
void PrintTo(const CloseRequest& r, std::ostream* os) {
    *os << r.what;
}

class FloatingCloseRequest : public DockTest, public ::testing::WithParamInterface<CloseRequest> {};

TEST_P(FloatingCloseRequest, ClosesTheMainWindow) {
    DockScene scene;
    floated(scene);
    const HWND frame = scene.tool.floatingHandle();
    // Handled differently from the close button: the frame passes the request on to the main
    // window and stays as it is. SC_CLOSE is what Alt+F4 produces.
    SendMessageW(frame, GetParam().msg, GetParam().wp, 0);
    // Pumped for, because the request may reach the form through the queue and not within the
    // SendMessageW call.
    EXPECT_TRUE(pumpUntil([&] { return scene.form.closeRequests == 1; }));
    EXPECT_TRUE(IsWindowVisible(frame)) << "the main window decides what happens";
    EXPECT_TRUE(scene.tool.shown());
}

INSTANTIATE_TEST_SUITE_P(Requests, FloatingCloseRequest,
                         ::testing::Values(CloseRequest{"WM_CLOSE", WM_CLOSE, 0},
                                           CloseRequest{"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}),
                         [](const auto& info) {
                             // The first two letters pick the name: "WM_CLOSE" gives WmClose,
                             // "SC_CLOSE" gives ScClose.
                             return std::string(info.param.what).substr(0, 2) == "WM" ? "WmClose"
                                                                                      : "ScClose";
                         });

// A top-level window of another thread: activating it deactivates our application.
class OtherApplication {
  public:
    OtherApplication() {
        thread_ = std::thread([this] {
            // Created inside the thread because a window belongs to the thread that creates it,
            // and activating it must take the activation away from the test's thread. Creating it
            // also gives the thread the message queue that PostThreadMessageW needs.
            window_ = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                      900, 700, 200, 100, nullptr, nullptr, nullptr, nullptr);
            threadId_ = GetCurrentThreadId();
            // Set last: window_ and threadId_ are plain fields, and this atomic write is what
            // makes them visible to the thread that waits for ready_.
            ready_ = true;
            MSG msg{};
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                // A message posted to a thread names no window, so DispatchMessageW would not
                // deliver it; it has to be handled here.
                if (msg.message == WM_APP) {
                    SetForegroundWindow(window_);
                    SetActiveWindow(window_);
                    inFront_ = true;
                    continue;
                }
                DispatchMessageW(&msg);
            }
            // Only the thread that created a window can destroy it, so this happens here after
            // WM_QUIT and not in the destructor.
            DestroyWindow(window_);
        });
        pumpUntil([this] { return ready_.load(); });
    }
    // The thread holds a pointer to this object, so a copy would leave it working on the original.
    OtherApplication(const OtherApplication&) = delete;
    OtherApplication& operator=(const OtherApplication&) = delete;
    ~OtherApplication() {
        // PostQuitMessage would end the calling thread's own loop; the other thread has to be sent
        // WM_QUIT by its id.
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        // The thread uses the members until it ends, so they may not go away before the join.
        thread_.join();
    }
    // Returns once the other thread is done activating its window. GetForegroundWindow()
    // names the window while that thread is still inside SetForegroundWindow, activating
    // it and moving the X focus to it; activating our form in that gap lets the rest of the
    // call take the front back, and Wine then hands the foreground to the desktop.
    bool comeToTheFront() {
        // Cleared before the message is posted; the other way round could wipe out the answer to
        // this very call.
        inFront_ = false;
        PostThreadMessageW(threadId_, WM_APP, 0, 0);
        return pumpUntil([this] { return inFront_.load() && GetForegroundWindow() == window_; });
    }

  private:
    // Started in the constructor's body, when the members declared below are already initialised.
    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> inFront_{false};
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
};

TEST_F(Floating, HiddenWhileTheApplicationIsInactive) {
    DockScene scene;
    floated(scene);
    const HWND frame = scene.tool.floatingHandle();
    OtherApplication other;
    EXPECT_TRUE(other.comeToTheFront());
    // The frame hides in response to a message about the deactivation, so the queue has to run
    // until then.
    EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(frame); }));
    EXPECT_TRUE(scene.tool.shown()) << "hidden for a while, not closed";

    EXPECT_TRUE(activate(scene.form.handle()));
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(frame) != FALSE; }));
    EXPECT_EQ(GetForegroundWindow(), scene.form.handle()) << "shown again without activation";
}

TEST_F(Floating, DockedAgainItNeitherHidesNorComesBackFloatingWithTheApplication) {
    DockScene scene;
    floated(scene);
    scene.tool.dock();
    // The frame still exists after docking, so the test can watch that it stays hidden.
    const HWND frame = scene.tool.floatingHandle();
    OtherApplication other;
    ASSERT_TRUE(other.comeToTheFront());
    // Going inactive hides only a floating window; a docked one stays visible with its form.
    EXPECT_TRUE(IsWindowVisible(scene.tool.handle()));
    EXPECT_EQ(scene.dock.height(), 36);
    ASSERT_TRUE(activate(scene.form.handle()));
    pumpPending();
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_TRUE(scene.tool.docked());
}

TEST_F(Floating, EscapeInItsTextBoxGivesTheFocusBackToTheMainWindow) {
    DockScene scene;
    floated(scene);
    const HWND frame = scene.tool.floatingHandle();
    click(toScreen(scene.edit.handle(), POINT{20, 10}));
    ASSERT_EQ(GetFocus(), scene.edit.handle()) << "a text box takes the keyboard when clicked";
    // The exception to the rule that clicks leave the form active: typing needs the focus, so here
    // the frame does come to the front.
    EXPECT_EQ(GetForegroundWindow(), frame);
    playInput([](InputScript& in) {
        in.key(VK_ESCAPE, true);
        in.key(VK_ESCAPE, false);
    });
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == scene.mainEdit.handle(); }));
    EXPECT_EQ(GetActiveWindow(), scene.form.handle());
    EXPECT_TRUE(IsWindowVisible(frame));
}

// Posted as a key press is and taken from the queue by an ordinary loop: the thread's
// get-message hook decides which presses reach the control.
TEST_F(Floating, TheThreadHookTakesEscapeOnlyFromItsFloatingControls) {
    DockScene scene;
    const auto press = [](const TestControl& control, WPARAM vk) {
        // Goes to the given control whether or not it has the focus; the 1 is the repeat count of
        // a single press.
        PostMessageW(control.handle(), WM_KEYDOWN, vk, 1);
        pumpPending();
    };
    press(scene.edit, VK_ESCAPE);
    EXPECT_EQ(scene.edit.keyDowns, 1) << "docked: the form's own business";
    floated(scene);
    SetFocus(scene.edit.handle());
    ASSERT_EQ(GetFocus(), scene.edit.handle()) << "a text box takes the keyboard";
    press(scene.mainEdit, VK_ESCAPE);
    EXPECT_EQ(scene.mainEdit.keyDowns, 1) << "not one of its controls";
    // Together with the Esc received while docked this makes two; the Esc that follows must leave
    // the count there.
    press(scene.edit, 'A');
    EXPECT_EQ(scene.edit.keyDowns, 2) << "not Esc";
    EXPECT_EQ(GetFocus(), scene.edit.handle());
    press(scene.edit, VK_ESCAPE);
    EXPECT_EQ(scene.edit.keyDowns, 2) << "swallowed";
    // The focus was in the form's text box before SetFocus moved it, and Esc returns it there.
    EXPECT_EQ(GetFocus(), scene.mainEdit.handle()) << "back where the keyboard was before";
    EXPECT_EQ(GetActiveWindow(), scene.form.handle());
}

TEST_F(Floating, DockingWhileItsTextBoxHasTheKeyboardGivesTheMainWindowBackItsActivation) {
    DockScene scene;
    floated(scene);
    const HWND frame = scene.tool.floatingHandle();
    click(toScreen(scene.edit.handle(), POINT{20, 10}));
    ASSERT_EQ(GetFocus(), scene.edit.handle());
    // Wine hears of the click's activation from the X server, late on a busy machine; the
    // dock must come after that news, or the news undoes what the dock did.
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == frame; }));
    scene.tool.dock();
    EXPECT_TRUE(pumpUntil([&] {
        return GetActiveWindow() == scene.form.handle() &&
               GetForegroundWindow() == scene.form.handle();
    })) << "active "
        << GetActiveWindow() << ", in front " << GetForegroundWindow();
}

}  // namespace
}  // namespace ocutwin::test
