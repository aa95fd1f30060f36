// The Windows screen port with two things a test needs of it: a display that changes when the
// test says so (the test display's own cannot), and a record of every copy the ticks make.
#pragma once

#include <optional>
#include <vector>

#include "forwarding_screen_port.h"

namespace ocutwin::test {

class RecordingScreen final : public ocutwin::testing::ForwardingScreenPort {
  public:
    // The virtual screen the port reports in place of the real one, while set.
    std::optional<ScreenRect> virtualArea;
    // Every copy asked for, in order (the set-up's measurement of the band height not counted).
    std::vector<ScreenCopy> copies;

    ScreenRect virtualScreen() override {
        return virtualArea ? *virtualArea : real_.virtualScreen();
    }
    bool copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) override {
        copies.push_back(copy);
        return real_.copyScreen(dc, copy, into);
    }
};

}  // namespace ocutwin::test
