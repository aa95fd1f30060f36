// The application object: COM for the thread and its message filter, the application window, the
// main form, the message loop and the error display. While it lives, its error box is the
// callback error handler (callback_guard.h).
//
// The application window is a zero-size popup that is never seen but carries the application's
// title, so the taskbar shows that title; it owns the main form and the error box. Because the
// box's owner is that window and not the form, showing an error disables the program's other
// windows for as long as the box is up, as a modal box disables its owner. A box raised while
// another is up is owned by that one. Once a box is answered, the window that was active (else
// the main form) is active again, with the focus where it was.
#pragma once

#include "callback_guard.h"
#include "com_init.h"
#include "message_filter.h"
#include "window_base.h"

#include <exception>
#include <memory>
#include <string>

namespace ocutwin {

class TForm;

class Application {
  public:
    // COM first, then the application window. One at a time per process.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application object, or null.
    static Application* instance() noexcept;

    // The window that owns the main form and the error box; it carries the title.
    HWND handle() const;

    // The main form belongs to the application and goes before COM is uninitialised. Made
    // with handle() as its owner; its close ends the message loop and minimising it minimises
    // the application.
    void setMainForm(std::unique_ptr<TForm> form);
    TForm* mainForm() const { return mainForm_.get(); }

    // Shows the main form with the process's start-up show command and runs the message loop
    // until the main form closes.
    void run();

    // One message through the dialog keys and dispatch.
    void processMessage(MSG& msg);

    // The error box: the message of an Exception, an empty one for anything else.
    void showException(std::exception_ptr error) noexcept;
    // What shows the error box: MessageBoxW, unless a test wants to see the call. Returns the
    // one it replaces.
    using BoxFunction = int(WINAPI*)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
    static BoxFunction setBoxFunction(BoxFunction show) noexcept;

  private:
    class Window;
    void activateAfterBox(HWND active, HWND focus);
    // Ends the message loop.
    void terminate();
    void minimize();

    ComInit com_;  // first in, last out
    // A busy spreadsheet's "retry later" is tried again for about a second.
    BusyCallRetry busyRetry_;
    std::wstring title_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<TForm> mainForm_;  // destroyed before the window and COM
    CallbackErrorHandler previousErrorHandler_;
};

// The title for an executable's path: applicationTitle, with the system lower-casing the
// letters beyond ASCII too.
std::wstring applicationTitleOf(const std::wstring& exePath);
// The title of the running executable.
std::wstring processTitle();

// The error box when no application object could be made: no owner, the process's title.
void showStartupError(std::exception_ptr error) noexcept;

// The error box's text for an exception: errorDisplayText of its message, UTF-16.
std::wstring errorBoxText(std::exception_ptr error);

}  // namespace ocutwin
