// While a call into the spreadsheet is outstanding, the thread waits in COM's modal loop, which
// handles sent messages but may leave the user's input in the queue until the call returns
// (Wine's does). A server that never answers would then hold the program with no way out. So
// while a call is out, low-level mouse and keyboard hooks (which reach this thread as
// sent messages) watch for the three ways of closing the window, a click on "Quit" or on the
// close box and Alt+F4 over it, and report them at once. They also eat a click on "Start"
// made while "Start" is linking: it is part of that press, and delivered after the linking it
// would activate the window again after the user has raised the spreadsheet.
#pragma once

#include <windows.h>

#include <functional>

#include "system_handles.h"

namespace ocutwin {

class CloseGestureWatch {
  public:
    // `form` is the main window, `quitButton` returns the "Quit" button's window (it may move
    // to a floating tool window). `onClose` runs on this thread, inside the call.
    CloseGestureWatch(HWND form, std::function<HWND()> quitButton, std::function<void()> onClose);
    // Clicks on `startButton()` are eaten while `linking()` says so.
    void eatStartClicks(std::function<HWND()> startButton, std::function<bool()> linking);
    ~CloseGestureWatch();
    CloseGestureWatch(const CloseGestureWatch&) = delete;
    CloseGestureWatch& operator=(const CloseGestureWatch&) = delete;

    // From begin() to end() the hooks watch; destruction ends a watch still on.
    void begin() noexcept;
    void end() noexcept;

  private:
    enum class Target { None, Quit, CloseBox };

    Target targetAt(POINT pt) const;
    // True when the event is eaten.
    bool onMouse(WPARAM message, const MSLLHOOKSTRUCT& info);
    bool onStartButton(POINT pt) const;
    void onKey(WPARAM message, const KBDLLHOOKSTRUCT& info);
    void report();
    static LRESULT CALLBACK mouseProc(int code, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK keyboardProc(int code, WPARAM wp, LPARAM lp);

    HWND form_;
    std::function<HWND()> quitButton_;
    std::function<void()> onClose_;
    std::function<HWND()> startButton_;
    std::function<bool()> linking_;
    HookHandle mouse_;
    HookHandle keyboard_;
    Target pressedOn_ = Target::None;
    bool reported_ = false;
};

}  // namespace ocutwin
