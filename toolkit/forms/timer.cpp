#include "timer.h"

#include "callback_guard.h"
#include "exceptions.h"

namespace ocutwin {

namespace {
constexpr wchar_t kTimerClass[] = L"OcutwinTimer";
}

TTimer::TTimer(std::string name) : name_(std::move(name)) {
    registerClass(kTimerClass, 0);
    create(kTimerClass, L"", 0, 0, 0, 0, 0, 0, HWND_MESSAGE);
}

TTimer::~TTimer() {
    disarm();
}

void TTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_)
        arm();
    else
        disarm();
}

void TTimer::setInterval(unsigned milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    if (enabled_) {
        disarm();
        arm();
    }
}

void TTimer::arm() {
    if (interval_ == 0 || !handle()) return;
    const UINT_PTR id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    if (!SetTimer(handle(), id, interval_, nullptr)) {
        enabled_ = false;
        throw Exception("Not enough timers available");
    }
    armedId_ = id;
}

void TTimer::disarm() {
    if (armedId_ && handle()) KillTimer(handle(), armedId_);
    armedId_ = 0;
}

void TTimer::onTick(UINT_PTR id) {
    if (!enabled_ || armedId_ == 0 || id != armedId_ || !onTimer || running_) return;
    // The error is shown while the tick still counts as running, so the ticks that come while
    // the box is up are dropped instead of stacking boxes on top of each other.
    running_ = true;
    guardCallback<bool>(false, [&] {
        onTimer();
        return true;
    });
    running_ = false;
}

}  // namespace ocutwin
