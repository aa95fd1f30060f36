// What the main window's handlers do: link to the charts, arm the start delay, set up the
// capture, refresh, stop, release, and the drag over the preview.
//
// Re-entry: a call into the spreadsheet runs in a modal loop that may dispatch window messages
// before it returns. While a handler is in progress, a refresh tick and a mouse move are
// skipped (the next move carries the travel); so is a move made while a handler's calls were
// out that the system held back until they were done. A start-delay tick disables its timer
// at once, so that one arming gives one set-up however long a call stays out. Everything else (a
// start-delay tick, a "Start" click, a button going down or up, "Stop") is deferred and run in the
// order it came once the outermost handler is done; an item that repeats the last one queued is
// dropped. A close is refused (FormClose returns false) and requested again through the
// close-request callback once the handler is done; it makes the work still queued moot. A "Start"
// click made while "Start" is linking is part of that press and does nothing of its own, also when
// the system delivers it only after the linking. So no tick runs inside a drag step, no handler
// inside a set-up, no reference is replaced under a call that uses it, nothing runs on a freed
// buffer, and the end state is that of one handler at a time.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "observed_link.h"
#include "ports.h"
#include "tick_span.h"
#include "viewer_state.h"

namespace ocutwin {

class ViewerController : private ObservedLink::Observer {
  public:
    // The ports must outlive the controller.
    ViewerController(ScreenPort& screen, ViewPort& view, TimerPort& timers, ChartLinkPort& link);
    ~ViewerController();
    ViewerController(const ViewerController&) = delete;
    ViewerController& operator=(const ViewerController&) = delete;

    // Handlers. Errors propagate to the caller (the toolkit shows them), except automation
    // errors inside a drag step, which are dropped.
    // "Start" clicked at `madeAtMs` on the timers' tick count (see TimerPort::tickCount); the
    // form without a time takes it as made now.
    void StartStopButtonClick(std::uint32_t madeAtMs);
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
    // A move made at `madeAtMs` (as the click above); the form without a time: made now.
    void imageMouseMove(std::int32_t x, std::int32_t y, std::uint32_t madeAtMs);
    void imageMouseMove(std::int32_t x, std::int32_t y);
    void imageMouseUp(std::int32_t x, std::int32_t y);

    // Called once the handler that refused a close is done; it should close the window for
    // real (which calls FormClose again). It may do so at once but must not destroy the
    // controller from inside the call.
    void setCloseRequest(std::function<void()> request);
    // Told true when the first call of a handler goes out of the process, and false once that
    // handler, with the work deferred behind it, is done: "a call is outstanding" (the window
    // watches for a close meanwhile). Once each, however many calls the handler makes. It must
    // not throw.
    void setCallsOutListener(std::function<void(bool out)> listener);
    // When a handler and the work deferred behind it both fail, the last error leaves through
    // the handler and the earlier ones are shown here, in order. Without a display only the
    // handler's own (first) error leaves and the others are dropped.
    void setErrorDisplay(std::function<void(std::exception_ptr)> display);

    const ViewerState& state() const noexcept { return state_; }
    // True while a handler is in progress (and so a call into the spreadsheet may be).
    bool busy() const noexcept { return depth_ > 0; }
    // True while "Start" is linking (a click on "Start" now is part of that press).
    bool linking() const noexcept { return linking_.isOpen(); }

  private:
    struct Deferred {
        enum class Kind { StartClick, StartTick, Down, Up, Stop };
        Kind kind;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const Deferred& other) const {
            return kind == other.kind && x == other.x && y == other.y;
        }
    };

    template <typename Body>
    void run(Body&& body);
    template <typename Body>
    void runNested(Body&& body, std::vector<std::exception_ptr>& errors);
    void runDeferred(std::vector<std::exception_ptr>& errors);
    void defer(Deferred work);
    void runNow(const Deferred& work);
    // The span of calls opens at a handler's first call (ObservedLink::Observer) and closes
    // when that handler is done.
    void callGoesOut() noexcept override;
    void callsDone() noexcept;

    void beginDrag(std::int32_t x, std::int32_t y);
    void endDrag();
    void stopRefresh();
    void pressStart();
    void linkAndArm();
    AutomationRef chartOf(std::int32_t chartObjectIndex);
    void setUp();
    void compose();
    void dragStep(std::int32_t x, std::int32_t y);

    ScreenPort& screen_;
    ViewPort& view_;
    TimerPort& timers_;
    ObservedLink link_;
    std::function<void()> closeRequest_;
    std::function<void(bool)> callsOutListener_;
    std::function<void(std::exception_ptr)> errorDisplay_;
    int depth_ = 0;
    bool closed_ = false;
    bool closePending_ = false;
    // "Start" linking, and the handler whose calls are out: now, or the last one.
    TickSpan linking_;
    TickSpan callsOut_;
    std::vector<Deferred> deferred_;
    // Last, so that it goes first at destruction while the flags above still say "closed".
    ViewerState state_;
};

}  // namespace ocutwin
