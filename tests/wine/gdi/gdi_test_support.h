// What the GDI tests share: the message pump, the known pixel pattern and the windows that show
// it, from the fixtures, under this suite's namespace.
#pragma once

#include "message_pump.h"
#include "pattern_window.h"

namespace ocutwin::test {

using ocutwin::testing::Bgr;
using ocutwin::testing::HostWindow;
using ocutwin::testing::patternPixel;
using ocutwin::testing::PatternWindow;
using ocutwin::testing::pixelAt;
using ocutwin::testing::pumpPending;
using ocutwin::testing::pumpUntil;

}  // namespace ocutwin::test
