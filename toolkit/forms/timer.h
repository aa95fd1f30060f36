// A timer component: a period and an enabled state kept here, ticks delivered to onTimer.
// SetTimer on a live id restarts its period, so enabling an enabled timer must not arm it again;
// KillTimer leaves a WM_TIMER already queued, so a tick of a disabled or re-armed timer is
// dropped. Each arming takes a fresh id, which tells a stale queued tick from a current one.
// An error in onTimer goes to the application's error display; the timer stays as the handler
// left it. A tick never runs inside the handler of an earlier one (a modal loop there, such as
// the error box or a call into another process, dispatches timer messages): it is dropped.
#pragma once

#include "window_base.h"

#include <functional>
#include <string>

namespace ocutwin {

class TTimer : public WindowBase {
  public:
    // Disabled, period 1000 ms, on a message-only window of its own.
    explicit TTimer(std::string name);
    ~TTimer() override;

    const std::string& name() const { return name_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    unsigned interval() const { return interval_; }
    // A new period restarts an enabled timer; 0 stops the ticks while keeping it enabled.
    void setInterval(unsigned milliseconds);

    std::function<void()> onTimer;

  protected:
    void onTick(UINT_PTR id) override;

  private:
    void arm();
    void disarm();

    std::string name_;
    bool enabled_ = false;
    unsigned interval_ = 1000;
    UINT_PTR armedId_ = 0;  // 0: no system timer
    UINT_PTR nextId_ = 1;
    bool running_ = false;
};

}  // namespace ocutwin
