// The Windows screen port with two things a test needs of it: a display that changes when the
// test says so (the test display's own cannot), and a record of every copy the ticks make.
#pragma once

#include <optional>
#include <vector>

#include "ports.h"
#include "win32_screen_port.h"

namespace ocutwin::test {

class RecordingScreen final : public ScreenPort {
  public:
    // The virtual screen the port reports in place of the real one, while set.
    std::optional<ScreenRect> virtualArea;
    // Every copy asked for, in order (the set-up's measurement of the band height not counted).
    std::vector<ScreenCopy> copies;

    WindowHandle desktopWindow() override { return real_.desktopWindow(); }
    DcHandle windowDc(WindowHandle window) override { return real_.windowDc(window); }
    void releaseDc(WindowHandle window, DcHandle dc) override { real_.releaseDc(window, dc); }
    WindowHandle foregroundWindow() override { return real_.foregroundWindow(); }
    ScreenRect windowRect(WindowHandle window) override { return real_.windowRect(window); }
    std::optional<ScreenRect> visibleFrame(WindowHandle window) override {
        return real_.visibleFrame(window);
    }
    std::unique_ptr<CaptureBuffer> createBuffer(std::int32_t width, std::int32_t height) override {
        return real_.createBuffer(width, height);
    }
    void awaitPaint(WindowHandle window) override { real_.awaitPaint(window); }
    ScreenRect virtualScreen() override {
        return virtualArea ? *virtualArea : real_.virtualScreen();
    }
    bool copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) override {
        copies.push_back(copy);
        return real_.copyScreen(dc, copy, into);
    }
    std::int32_t fastestBandRows(DcHandle dc, const ScreenCopy& copy,
                                 CaptureBuffer& into) override {
        return real_.fastestBandRows(dc, copy, into);
    }

  private:
    Win32ScreenPort real_;
};

}  // namespace ocutwin::test
