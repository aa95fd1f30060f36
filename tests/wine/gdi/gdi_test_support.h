// What the GDI tests share: the message pump, the known pixel pattern and the windows that show
// it, from the fixtures, under this suite's namespace.
#pragma once

#include "exceptions.h"
#include "message_pump.h"
#include "pattern_window.h"
#include "ports.h"

#include <string>

namespace ocutwin::test {

using ocutwin::testing::Bgr;
using ocutwin::testing::HostWindow;
using ocutwin::testing::patternPixel;
using ocutwin::testing::PatternWindow;
using ocutwin::testing::pixelAt;
using ocutwin::testing::pumpPending;
using ocutwin::testing::pumpUntil;

// The copy of the whole buffer from the screen rectangle at (left, top), in one block.
inline ScreenCopy wholeCopy(std::int32_t left, std::int32_t top, const CaptureBuffer& buffer) {
    ScreenCopy copy;
    copy.from = ScreenRect{left, top, left + buffer.width(), top + buffer.height()};
    return copy;
}

// Blue and green of the pattern one column before the middle, red from shift columns on: pixel
// x of row y of the anaglyph of a halfWidth * 2 (or + 1) pixel wide pattern window.
inline Bgr anaglyphOfPattern(int x, int y, int halfWidth, int shift) {
    const Bgr cyan = patternPixel(x + halfWidth - 1, y);
    const Bgr red = patternPixel(x + shift, y);
    return Bgr{cyan.blue, cyan.green, red.red};
}

// Timers and a link for a controller that is only set up and ticked by hand.
class PlainTimers final : public TimerPort {
  public:
    void setEnabled(TimerId timer, bool enabled) override { on[static_cast<int>(timer)] = enabled; }
    bool isEnabled(TimerId timer) override { return on[static_cast<int>(timer)]; }
    std::uint32_t tickCount() override { return GetTickCount(); }
    bool on[2] = {false, false};
};

class NoLink final : public ChartLinkPort {
  public:
    AutomationRef attach(const std::string&) override { throw Exception("no link"); }
    AutomationRef get(const AutomationValue*, const std::string&) override {
        throw Exception("no link");
    }
    AutomationRef get(const AutomationValue*, const std::string&, std::int32_t) override {
        throw Exception("no link");
    }
    void put(const AutomationValue*, const std::string&, std::int32_t) override {
        throw Exception("no link");
    }
    std::int32_t toInt32(const AutomationValue*) override { throw Exception("no link"); }
    bool isEmpty(const AutomationValue* reference) override { return reference == nullptr; }

  protected:
    void release(std::uint64_t) noexcept override {}  // hands out none
};

}  // namespace ocutwin::test
