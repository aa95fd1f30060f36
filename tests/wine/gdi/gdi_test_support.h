// What the GDI tests share: the message pump, the known pixel pattern and the windows that show
// it, from the fixtures, under this suite's namespace.
#pragma once

#include "message_pump.h"
#include "pattern_window.h"
#include "ports.h"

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

}  // namespace ocutwin::test
