// A stretch of time on the wrapping clock the system stamps input with (TimerPort::tickCount):
// open while something lasts, then from its opening up to, not including, its closing. Input
// that the system held back while it lasted is known by its time stamp.
#pragma once

#include <cstdint>

namespace ocutwin {

class TickSpan {
  public:
    void open(std::uint32_t now) noexcept {
        open_ = true;
        began_ = now;
    }
    void close(std::uint32_t now) noexcept {
        open_ = false;
        closedOnce_ = true;
        ended_ = now;
    }
    bool isOpen() const noexcept { return open_; }
    // True while open, and for a time inside the last stretch once closed.
    bool holds(std::uint32_t at) const noexcept {
        if (open_) return true;
        // On a wrapping clock: no earlier than the opening and before the closing.
        return closedOnce_ && at - began_ < ended_ - began_;
    }

  private:
    bool open_ = false;
    bool closedOnce_ = false;
    std::uint32_t began_ = 0;
    std::uint32_t ended_ = 0;
};

}  // namespace ocutwin
