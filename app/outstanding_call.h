// What the program does about a call into the spreadsheet that is out, on the controller's word
// of when its calls begin and end: it watches for the close gestures for as long (see
// CloseGestureWatch), and a close refused meanwhile waits for the call, but not for ever: the
// windows go at once, the process ends a few seconds later even if the call never returns, and
// a call that does return closes the window for real.
#pragma once

#include <windows.h>

#include <memory>

#include "close_gesture_watch.h"
#include "control.h"
#include "exit_deadline.h"
#include "form.h"
#include "viewer_controller.h"

namespace ocutwin {

class OutstandingCall {
  public:
    // The controller must outlive this; it hears of nothing until watch().
    explicit OutstandingCall(ViewerController& controller) noexcept : controller_(controller) {}
    OutstandingCall(const OutstandingCall&) = delete;
    OutstandingCall& operator=(const OutstandingCall&) = delete;

    // From now on the controller's calls are watched for a close of `form` (its close box, Alt+F4
    // over it, a click on `quit`), and clicks on `start` while "Start" links are eaten. The form
    // and the buttons must outlive the calls of the controller that this watches.
    void watch(TForm& form, TControl& quit, TControl& start);

    // The form's FormClose: the controller releases and the window closes, or, while a call is
    // out, the window stays and the program leaves as above.
    void formClose(CloseAction& action);

  private:
    void callsOut(bool out) noexcept;
    void leave() noexcept;

    ViewerController& controller_;
    HWND form_ = nullptr;
    ExitDeadline exitDeadline_;
    std::unique_ptr<CloseGestureWatch> closeWatch_;
};

}  // namespace ocutwin
