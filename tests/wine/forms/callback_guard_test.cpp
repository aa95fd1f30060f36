// Where an error escaping a window's hook goes: to the handler installed, the application's
// error box while an application lives, and never through the system's frames.
#include "application.h"

#include "callback_guard.h"
#include "exceptions.h"
#include "shell_test_support.h"
#include "window_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ocutwin {
namespace {

using testing::MessageBoxWatcher;

// A window of ours whose hooks throw on request.
class ThrowingWindow : public WindowBase {
  public:
    explicit ThrowingWindow(bool failCreate = false) : failCreate_(failCreate) {
        // The window is created from this class's own constructor body, where failCreate_ is
        // already set and virtual calls reach the overrides below.
        registerClass(L"OcutwinThrowingWindow", 0);
        create(L"OcutwinThrowingWindow", L"", WS_POPUP, 0, 0, 0, 10, 10, nullptr);
    }
    int ticks = 0;

  protected:
    void onCreate() override {
        if (failCreate_) throw Exception("no window today");
    }
    void onTick(UINT_PTR) override {
        // Counted before the throw, so each error carries its own number and a test can tell which
        // message caused it.
        ++ticks;
        throw Exception("tick " + std::to_string(ticks));
    }

  private:
    bool failCreate_;
};

struct Recorder {
    std::vector<std::string> errors;
    CallbackErrorHandler handler() {
        // The handler holds a pointer to this recorder, which must therefore outlive the scope
        // that installs it; the tests declare the recorder first.
        return [this](std::exception_ptr e) { errors.push_back(callbackErrorText(e)); };
    }
};

TEST(CallbackGuard, TheInstalledHandlerSeesTheErrorAndTheOneBeforeComesBack) {
    Recorder outer;
    Recorder inner;
    ThrowingWindow window;
    const ScopedCallbackErrorHandler outerScope(outer.handler());
    {
        const ScopedCallbackErrorHandler innerScope(inner.handler());
        // Sending the message calls the window procedure directly, with no timer running, so the
        // error has been handled by the time the call returns.
        SendMessageW(window.handle(), WM_TIMER, 1, 0);
    }
    SendMessageW(window.handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(inner.errors, std::vector<std::string>{"tick 1"});
    EXPECT_EQ(outer.errors, std::vector<std::string>{"tick 2"});
    EXPECT_TRUE(IsWindow(window.handle())) << "the window carries on";
}

TEST(CallbackGuard, AHandlerThatThrowsIsDropped) {
    ThrowingWindow window;
    // The second error must not escape either: the test passes only if SendMessageW returns
    // normally.
    const ScopedCallbackErrorHandler throwing([](std::exception_ptr) { throw Exception("again"); });
    SendMessageW(window.handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(window.ticks, 1);
}

TEST(CallbackGuard, AnErrorInTheCreateHookFailsTheCreation) {
    Recorder recorder;
    const ScopedCallbackErrorHandler scope(recorder.handler());
    // The failure is seen twice: the handler gets the hook's own error, and the constructor throws
    // because no window came of it.
    EXPECT_THROW(ThrowingWindow(true), Exception);
    EXPECT_EQ(recorder.errors, std::vector<std::string>{"no window today"});
}

TEST(CallbackGuard, TheApplicationShowsErrorsWhileItLivesAndRestoresTheHandlerBefore) {
    Recorder recorder;
    const ScopedCallbackErrorHandler scope(recorder.handler());
    ThrowingWindow window;
    {
        // The application's handler goes on top of the recorder's, which must stay empty until the
        // application is destroyed at the end of this block.
        Application app;
        const MessageBoxWatcher watcher;
        SendMessageW(window.handle(), WM_TIMER, 1, 0);
        ASSERT_EQ(watcher.boxes().size(), 1u);
        // The box ends the message with a full stop that the error text itself does not have.
        EXPECT_EQ(watcher.boxes()[0].text, L"tick 1.");
        EXPECT_TRUE(recorder.errors.empty());
    }
    SendMessageW(window.handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(recorder.errors, std::vector<std::string>{"tick 2"});
}

}  // namespace
}  // namespace ocutwin
