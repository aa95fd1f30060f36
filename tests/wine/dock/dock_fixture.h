// A plain top-level test form with what the real form gives a dock: the dock at the top, a
// child below it that fills the rest whenever the dock's height changes, and a tool window on
// the dock holding a button and a text box. Real windows, real input (SendInput) under Wine.
#pragma once

#include "callback_guard.h"
#include "dock97.h"
#include "tool_window97.h"
#include "window_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace ocutwin::test {

// The handler the tests install: counts and prints.
void countCallbackError(std::exception_ptr error);
int callbackErrors();

// Counts close requests and records the controls' notifications it receives.
class TestForm : public WindowBase {
  public:
    TestForm(int width, int height);
    int closeRequests = 0;
    struct Command {
        WORD code;
        HWND control;
    };
    std::vector<Command> commands;
    int editColourRequests = 0;
    // A child's bounds changed (childBoundsChangedMessage).
    std::function<void(HWND child)> onChildBoundsChanged;

  protected:
    void onCloseRequest() override;
    void onCommand(WORD id, WORD code, HWND control) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A system control (BUTTON, EDIT) of the test, counting its clicks and the key presses that
// reach it.
class TestControl : public WindowBase {
  public:
    TestControl(const wchar_t* className, const wchar_t* text, DWORD style, HWND parent, int x,
                int y, int width, int height);
    int clicks = 0;
    int keyDowns = 0;

  protected:
    bool onCommandNotification(WORD code) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

struct DockScene {
    explicit DockScene(int formWidth = 800, int formHeight = 300);
    // What the form does when the dock's height changes: the dock across the top, the text box
    // below.
    void layout();

    TestForm form;
    TDock97 dock;
    TToolWindow97 tool;
    TestControl button;      // in the tool window, at (0, 0)
    TestControl edit;        // in the tool window, at (272, 3)
    TestControl mainEdit;    // in the form, below the dock
    int layoutRequests = 0;  // the dock's height changed

  private:
    int laidOutDockHeight_ = -1;
};

// Handles what is in the queue now.
void pumpPending();
// Pumps until done() holds; false when it did not within the limit.
bool pumpUntil(const std::function<bool()>& done, DWORD limitMs = 5000);
// Makes window the foreground window and waits for it.
bool activate(HWND window);

POINT toScreen(HWND window, POINT client);
RECT windowRect(HWND window);
RECT clientRectOnScreen(HWND window);
SIZE clientSize(HWND window);
// The middle of the area where the window's hit test gives code (screen coordinates).
POINT hitPoint(HWND window, LRESULT code);

// Real input played from another thread while this thread pumps: a drag runs a modal loop in
// this thread, so the input cannot come from here.
class InputScript {
  public:
    explicit InputScript(DWORD uiThread) : uiThread_(uiThread) {}
    void moveTo(POINT screen);
    // Moves in steps from the current position to target.
    void glideTo(POINT target, int steps = 8);
    void leftDown();
    void leftUp();
    void key(WORD vk, bool down);
    // Presses a modifier after the pointer has come to rest. Under Xvfb each pointer move
    // re-reads the modifier state from the X server, which never saw an injected key, so a
    // modifier pressed before moving is lost again.
    void pressModifierAtRest(WORD vk);
    // Waits until the user-interface thread holds the mouse capture (or holds none).
    bool waitForCapture(bool held);

  private:
    DWORD uiThread_;
};

// Runs script on its own thread, pumping here until it ends. False if it did not end in time.
bool playInput(const std::function<void(InputScript&)>& script);

// Every test fails when a window procedure let an exception escape.
class DockTest : public ::testing::Test {
  protected:
    void SetUp() override { errorsBefore_ = callbackErrors(); }
    void TearDown() override { EXPECT_EQ(callbackErrors(), errorsBefore_); }

  private:
    const ScopedCallbackErrorHandler handler_{&countCallbackError};
    int errorsBefore_ = 0;
};

}  // namespace ocutwin::test
