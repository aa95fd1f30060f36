// What the main window's handlers do: link to the charts, arm the start delay, set up the
// capture, refresh, stop, release, and the drag over the preview.
//
// Re-entry: a call into the spreadsheet runs in a modal loop that may dispatch window messages
// before it returns. While a handler is in progress, a refresh tick and a mouse move are
// skipped (the next move carries the travel); a start-delay tick and a "Start" click are
// deferred and run, in the order they came, once the outermost handler is done; a close is
// refused (FormClose returns false) and requested again through the close-request callback
// once the handler is done. A button going down or up and "Stop" only set a field or a timer
// and run as they come. So no tick runs inside a drag step, no handler inside a set-up, no
// reference is replaced under a call that uses it, and nothing runs on a freed buffer.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "ports.h"
#include "viewer_state.h"

namespace ocutwin {

class ViewerController {
  public:
    // The ports must outlive the controller.
    ViewerController(ScreenPort& screen, ViewPort& view, TimerPort& timers, ChartLinkPort& link);
    ~ViewerController();
    ViewerController(const ViewerController&) = delete;
    ViewerController& operator=(const ViewerController&) = delete;

    // Handlers. Errors propagate to the caller (the toolkit shows them), except automation
    // errors inside a drag step, which are dropped.
    void StartStopButtonClick();
    void StartTimerTimer();
    void LoopTimerTimer();
    void StopBtnClick();
    // The display's size or layout changed: the virtual screen is found again and each tick
    // copies the part of the fixed rectangle that lies on it now.
    void DisplayChanged();
    // True when the window may close now: the capture is freed, the desktop DC and the
    // application reference released, both timers disabled, and every later call does
    // nothing. False while a handler is in progress: the close is then requested again through
    // the close-request callback when that handler is done.
    bool FormClose();
    void imageMouseDown(std::int32_t x, std::int32_t y);
    void imageMouseMove(std::int32_t x, std::int32_t y);
    void imageMouseUp(std::int32_t x, std::int32_t y);

    // Called once the handler that refused a close is done; it should close the window for
    // real (which calls FormClose again). It may do so at once but must not destroy the
    // controller from inside the call.
    void setCloseRequest(std::function<void()> request);
    // When a handler and the work deferred behind it both fail, the last error leaves through
    // the handler and the earlier ones are shown here, in order. Without a display only the
    // handler's own (first) error leaves and the others are dropped.
    void setErrorDisplay(std::function<void(std::exception_ptr)> display);

    const ViewerState& state() const noexcept { return state_; }
    // True while a handler is in progress (and so a call into the spreadsheet may be).
    bool busy() const noexcept { return depth_ > 0; }

  private:
    enum class Deferred { StartClick, StartTick };

    template <typename Body>
    void run(Body&& body);
    template <typename Body>
    void runNested(Body&& body, std::vector<std::exception_ptr>& errors);
    void runDeferred(std::vector<std::exception_ptr>& errors);
    void defer(Deferred work);

    void linkAndArm();
    AutomationRef chartOf(std::int32_t chartObjectIndex);
    void setUp();
    void compose();
    void dragStep(std::int32_t x, std::int32_t y);

    ScreenPort& screen_;
    ViewPort& view_;
    TimerPort& timers_;
    ChartLinkPort& link_;
    std::function<void()> closeRequest_;
    std::function<void(std::exception_ptr)> errorDisplay_;
    int depth_ = 0;
    bool closed_ = false;
    bool closePending_ = false;
    std::vector<Deferred> deferred_;
    // Last, so that it goes first at destruction while the flags above still say "closed".
    ViewerState state_;
};

}  // namespace ocutwin
