// The controller wired to the fakes the way the window wires it to the real ports: timer ticks
// go to the timer handlers, and whatever escapes a handler is caught and kept, as the toolkit's
// error display would show it.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "exceptions.h"
#include "fake_chart_link.h"
#include "fake_screen.h"
#include "fake_timers.h"
#include "fake_view.h"
#include "viewer_controller.h"

namespace ocutwin::fakes {

class ViewerRig {
  public:
    FakeScreen screen;
    FakeView view;
    FakeTimers timers;
    FakeChartLink link;
    std::vector<std::string> errors;  // messages the error box would show, in order
    int closeRequests = 0;
    bool windowClosed = false;
    ViewerController controller{screen, view, timers, link};

    ViewerRig() {
        timers.start.onTick = [this] { shown([this] { controller.StartTimerTimer(); }); };
        timers.loop.onTick = [this] { shown([this] { controller.LoopTimerTimer(); }); };
        // The window closes for real when asked again, as the application does.
        controller.setCloseRequest([this] {
            ++closeRequests;
            close();
        });
        controller.setErrorDisplay([this](std::exception_ptr error) { keep(error); });
    }

    void clickStart() {
        shown([this] { controller.StartStopButtonClick(); });
    }
    void clickStop() {
        shown([this] { controller.StopBtnClick(); });
    }
    bool close() {
        bool closes = false;
        shown([&] { closes = controller.FormClose(); });
        if (closes) windowClosed = true;
        return closes;
    }
    void displayChanged() {
        shown([this] { controller.DisplayChanged(); });
    }
    void down(std::int32_t x, std::int32_t y) {
        shown([&] { controller.imageMouseDown(x, y); });
    }
    void move(std::int32_t x, std::int32_t y) {
        shown([&] { controller.imageMouseMove(x, y); });
    }
    void up(std::int32_t x, std::int32_t y) {
        shown([&] { controller.imageMouseUp(x, y); });
    }

    // "Start", the three-second delay, one refresh tick: a running capture.
    void startRunning() {
        clickStart();
        timers.advance(3000);
    }

    // "Start" and its set-up at once, without letting the refresh tick meanwhile.
    void startAtOnce() {
        clickStart();
        shown([this] { controller.StartTimerTimer(); });
    }

    const ViewerState& state() const { return controller.state(); }
    FakeBuffer* capture() const { return dynamic_cast<FakeBuffer*>(state().Setup.Capture.get()); }

    template <typename Handler>
    void shown(Handler&& handler) {
        try {
            handler();
        } catch (...) {
            keep(std::current_exception());
        }
    }

  private:
    void keep(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            errors.push_back(e.message());
        } catch (const std::exception& e) {
            errors.push_back(std::string("non-toolkit error: ") + e.what());
        }
    }
};

}  // namespace ocutwin::fakes
