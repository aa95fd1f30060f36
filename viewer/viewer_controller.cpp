#include "viewer_controller.h"

#include <utility>
#include <vector>

#include "capture_setup.h"
#include "compositor.h"
#include "drag_rotation.h"
#include "screen_part.h"
#include "str_to_int.h"

namespace ocutwin {
namespace {

// The window is the preview plus this each way, at 96 pixels per inch.
constexpr std::int32_t kWindowMargin = 40;

class DepthGuard {
  public:
    explicit DepthGuard(int& depth) noexcept : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& depth_;
};

}  // namespace

ViewerController::ViewerController(ScreenPort& screen, ViewPort& view, TimerPort& timers,
                                   ChartLinkPort& link)
    : screen_(screen), view_(view), timers_(timers), link_(link, *this) {}

ViewerController::~ViewerController() {
    // Releasing the references below calls out of the process; whatever arrives meanwhile
    // finds the controller closed.
    closed_ = true;
    ++depth_;
}

void ViewerController::setCloseRequest(std::function<void()> request) {
    closeRequest_ = std::move(request);
}

void ViewerController::setCallsOutListener(std::function<void(bool out)> listener) {
    callsOutListener_ = std::move(listener);
}

void ViewerController::setErrorDisplay(std::function<void(std::exception_ptr)> display) {
    errorDisplay_ = std::move(display);
}

// ---- handlers

void ViewerController::StartStopButtonClick() {
    StartStopButtonClick(timers_.tickCount());
}

void ViewerController::StartStopButtonClick(std::uint32_t madeAtMs) {
    if (closed_ || linking_.holds(madeAtMs)) return;
    if (busy()) return defer({Deferred::Kind::StartClick});
    run([this] { pressStart(); });
}

void ViewerController::StartTimerTimer() {
    if (closed_) return;
    // At once, also when the set-up has to wait: a call that stays out must not let a second
    // tick of the same arming in.
    timers_.setEnabled(TimerId::Start, false);
    if (busy()) return defer({Deferred::Kind::StartTick});
    run([this] { setUp(); });
}

void ViewerController::LoopTimerTimer() {
    if (closed_ || busy()) return;
    run([this] { compose(); });
}

void ViewerController::StopBtnClick() {
    if (closed_) return;
    if (busy()) return defer({Deferred::Kind::Stop});
    stopRefresh();
}

void ViewerController::DisplayChanged() {
    CaptureSetup& setup = state_.Setup;
    if (closed_ || !setup.Capture) return;
    setup.VirtualScreen = screen_.virtualScreen();
    const std::int32_t bandRows = setup.OnScreen.bandRows;
    setup.OnScreen = onScreenPart(setup.WinLeft, setup.WinTop, setup.CaptureWidth,
                                  setup.CaptureHeight, setup.VirtualScreen);
    setup.OnScreen.bandRows = bandRows;
}

bool ViewerController::FormClose() {
    if (closed_) return true;
    if (busy()) {
        closePending_ = true;
        return false;
    }
    closed_ = true;
    deferred_.clear();
    const DepthGuard inClose(depth_);
    // Timers first, so that no tick reaches the buffer once it is gone.
    timers_.setEnabled(TimerId::Start, false);
    timers_.setEnabled(TimerId::Loop, false);
    state_.Setup.RowLines.clear();
    state_.Setup.Capture.reset();
    state_.Setup.DesktopDC.reset();
    state_.ExcelApp.reset();
    return true;
}

void ViewerController::imageMouseDown(std::int32_t x, std::int32_t y) {
    if (closed_) return;
    if (busy()) return defer({Deferred::Kind::Down, x, y});
    beginDrag(x, y);
}

void ViewerController::imageMouseMove(std::int32_t x, std::int32_t y) {
    imageMouseMove(x, y, timers_.tickCount());
}

void ViewerController::imageMouseMove(std::int32_t x, std::int32_t y, std::uint32_t madeAtMs) {
    // A move the system held back while the calls were out comes after them, often ahead of a
    // button-up made later: it was made inside a step and is skipped like one delivered there.
    if (closed_ || busy() || !state_.Dragging || callsOut_.holds(madeAtMs)) return;
    run([this, x, y] { dragStep(x, y); });
}

void ViewerController::imageMouseUp(std::int32_t x, std::int32_t y) {
    if (closed_) return;
    if (busy()) return defer({Deferred::Kind::Up, x, y});
    endDrag();
}

// ---- re-entry guard

template <typename Body>
void ViewerController::run(Body&& body) {
    std::vector<std::exception_ptr> errors;
    runNested(std::forward<Body>(body), errors);
    runDeferred(errors);
    callsDone();
    if (errors.empty()) return;
    // One error leaves through the handler for the toolkit to show; the others, earlier
    // ones first, go to the error display when there is one.
    if (!errorDisplay_) std::rethrow_exception(errors.front());
    for (std::size_t i = 0; i + 1 < errors.size(); ++i) {
        try {
            errorDisplay_(errors[i]);
        } catch (...) {
        }
    }
    std::rethrow_exception(errors.back());
}

template <typename Body>
void ViewerController::runNested(Body&& body, std::vector<std::exception_ptr>& errors) {
    const DepthGuard inHandler(depth_);
    try {
        std::forward<Body>(body)();
    } catch (...) {
        errors.push_back(std::current_exception());
    }
}

void ViewerController::runDeferred(std::vector<std::exception_ptr>& errors) {
    while (!closed_) {
        if (closePending_) {
            // Closing makes any other deferred work moot.
            closePending_ = false;
            deferred_.clear();
            callsDone();
            const std::function<void()> request = closeRequest_;
            if (request) {
                try {
                    request();
                } catch (...) {
                    errors.push_back(std::current_exception());
                }
            }
            return;
        }
        if (deferred_.empty()) return;
        const Deferred work = deferred_.front();
        deferred_.erase(deferred_.begin());
        runNested([this, &work] { runNow(work); }, errors);
    }
}

void ViewerController::defer(Deferred work) {
    // A repeat of the last item would only do the same again; anything else keeps its turn.
    if (deferred_.empty() || !(deferred_.back() == work)) deferred_.push_back(work);
}

void ViewerController::runNow(const Deferred& work) {
    switch (work.kind) {
        case Deferred::Kind::StartClick:
            return pressStart();
        case Deferred::Kind::StartTick:
            return setUp();
        case Deferred::Kind::Down:
            return beginDrag(work.x, work.y);
        case Deferred::Kind::Up:
            return endDrag();
        case Deferred::Kind::Stop:
            return stopRefresh();
    }
}

void ViewerController::callsDone() noexcept {
    if (!callsOut_.isOpen()) return;
    callsOut_.close(timers_.tickCount());
    if (callsOutListener_) callsOutListener_(false);
}

void ViewerController::callGoesOut() noexcept {
    if (callsOut_.isOpen()) return;
    callsOut_.open(timers_.tickCount());
    if (callsOutListener_) callsOutListener_(true);
}

// ---- what the handlers do

void ViewerController::beginDrag(std::int32_t x, std::int32_t y) {
    state_.LastX = x;
    state_.LastY = y;
    state_.Dragging = true;
}

void ViewerController::endDrag() {
    state_.Dragging = false;
}

void ViewerController::stopRefresh() {
    timers_.setEnabled(TimerId::Loop, false);
}

void ViewerController::pressStart() {
    linking_.open(timers_.tickCount());
    struct Ended {
        ViewerController& self;
        ~Ended() { self.linking_.close(self.timers_.tickCount()); }
    } ended{*this};
    linkAndArm();
}

void ViewerController::linkAndArm() {
    state_.ExcelApp = link_.attach("Excel.Application");
    state_.ActiveSheet = link_.get(state_.ExcelApp.get(), "ActiveSheet");
    state_.Dragging = false;
    state_.Charts[0] = chartOf(1);
    state_.Charts[1] = chartOf(2);
    // An armed delay keeps counting from the first press.
    timers_.setEnabled(TimerId::Start, true);
}

AutomationRef ViewerController::chartOf(std::int32_t chartObjectIndex) {
    const AutomationRef chartObject =
        link_.get(state_.ActiveSheet.get(), "ChartObjects", chartObjectIndex);
    return link_.get(chartObject.get(), "Chart");
}

void ViewerController::setUp() {
    timers_.setEnabled(TimerId::Start, false);
    const std::int32_t shift = StrToInt(view_.shiftText());
    {
        CaptureSetup next = prepareCapture(screen_, shift);

        view_.setPreviewSize(next.HalfWidth, next.CaptureHeight);
        const std::int32_t margin = view_.scaledLength(kWindowMargin);
        view_.setWindowWidth(view_.previewWidth() + margin);
        view_.setWindowHeight(view_.previewHeight() + margin);

        installCapture(state_, next);
    }  // the earlier set-up goes with `next`: its buffer, then its DC
    timers_.setEnabled(TimerId::Loop, true);
}

void ViewerController::compose() {
    ComposeAnaglyph(state_, screen_, view_);
}

void ViewerController::dragStep(std::int32_t x, std::int32_t y) {
    if (!turnCharts(state_, link_, x, y) || !state_.Setup.Capture) return;
    // A spreadsheet only invalidates its charts in the puts and paints them later: without
    // this the step would show the charts as they were before it.
    screen_.awaitPaint(state_.Setup.ForegroundWnd);
    compose();
}

}  // namespace ocutwin
