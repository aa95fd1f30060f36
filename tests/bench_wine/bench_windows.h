// The windows the Wine benchmarks put on the screen: the fixtures' borderless pattern to
// capture, and a plain host window holding the real preview control.
#pragma once

#include <windows.h>

#include <memory>

#include "image.h"
#include "message_pump.h"
#include "pattern_window.h"

namespace ocutwin::bench {

using ocutwin::testing::Bgr;
using ocutwin::testing::HostWindow;
using ocutwin::testing::patternPixel;
using ocutwin::testing::PatternWindow;
using ocutwin::testing::pixelAt;
using ocutwin::testing::pumpPending;
using ocutwin::testing::pumpUntil;

// A borderless popup shown without activation (the window in front stays in front), holding a
// TImage at its client (0, 0): the main window's part the compose touches.
class PreviewHost {
  public:
    PreviewHost(int left, int top);
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;

    HWND handle() const { return window_.handle(); }
    TImage& image() { return *image_; }

  private:
    // In this order, so that the control is destroyed before its host window.
    HostWindow window_;
    std::unique_ptr<TImage> image_;
};

}  // namespace ocutwin::bench
