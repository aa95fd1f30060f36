// The two timers on a fake clock: advance() fires every tick that falls due, in time order, so
// a three-second delay passes in no time. Like the toolkit's timer, enabling an enabled timer
// keeps its period running and a tick goes to the handler wired to it.
#pragma once

#include <cstdint>
#include <functional>

#include "ports.h"

namespace ocutwin::fakes {

class FakeTimers : public TimerPort {
  public:
    struct Timer {
        explicit Timer(std::int64_t periodMs) : period(periodMs) {}
        std::int64_t period;
        bool enabled = false;
        std::int64_t due = 0;
        int ticks = 0;
        std::function<void()> onTick;
    };

    Timer start{3000};
    Timer loop{100};
    std::int64_t now = 0;

    Timer& timer(TimerId id) { return id == TimerId::Start ? start : loop; }

    void setEnabled(TimerId id, bool enabled) override {
        Timer& t = timer(id);
        if (enabled && !t.enabled) t.due = now + t.period;
        t.enabled = enabled;
    }
    bool isEnabled(TimerId id) override { return timer(id).enabled; }
    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(now); }

    // Runs the clock forward by ms, delivering each tick at its time. A handler may itself
    // advance the clock (a modal loop inside a call does).
    void advance(std::int64_t ms) {
        const std::int64_t until = now + ms;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* t : {&start, &loop}) {
                if (t->enabled && t->due <= until && (next == nullptr || t->due < next->due)) {
                    next = t;
                }
            }
            if (next == nullptr) break;
            now = next->due;
            next->due += next->period;
            ++next->ticks;
            if (next->onTick) next->onTick();
        }
        if (now < until) now = until;
    }
};

}  // namespace ocutwin::fakes
