// The main window's private state, in the order the window declares it, with what one capture
// set-up fixes gathered in one part. Members are destroyed in reverse order, so destruction
// releases the charts, then the sheet, then the application, and frees the capture buffer
// before it lets go of the desktop DC.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ports.h"
#include "window_dc.h"

namespace ocutwin {

// Everything a capture set-up puts in place, as a whole (capture_setup.h): built aside, then
// swapped in. Going, it frees the buffer before it lets go of the DC.
struct CaptureSetup {
    WindowHandle DesktopWnd = 0;
    WindowHandle ForegroundWnd = 0;
    PortWindowDc DesktopDC;
    std::unique_ptr<CaptureBuffer> Capture;

    std::int32_t HalfWidth = 0;
    std::int32_t CyanOffset = 0;
    std::int32_t RedOffset = 0;

    // One entry a row of Capture, sized to the frame at set-up, so that any height is
    // addressed (a fixed table would stop at its length). Empty while Capture is empty.
    std::vector<std::uint8_t*> RowLines;

    std::int32_t CaptureWidth = 0;
    std::int32_t CaptureHeight = 0;
    std::int32_t WinLeft = 0;
    std::int32_t WinTop = 0;
    std::int32_t WinWidth = 0;
    std::int32_t WinHeight = 0;
    std::int32_t Shift = 0;

    // The virtual screen as last found (at set-up, and again when the display changes), and the
    // part of the captured rectangle on it that each tick copies; the rest is black.
    ScreenRect VirtualScreen;
    ScreenCopy OnScreen;
};

struct ViewerState {
    CaptureSetup Setup;

    // Per-row cursors of the byte-wise mix. The mix kernels keep their cursors in registers and
    // leave these alone; they stay so that the state reads as the window declares it.
    std::uint8_t* RedDst = nullptr;
    std::uint8_t* GreenDst = nullptr;
    std::uint8_t* BlueDst = nullptr;
    std::uint8_t* RedSrc = nullptr;
    std::uint8_t* GreenSrc = nullptr;
    std::uint8_t* BlueSrc = nullptr;

    std::int32_t LastX = 0;
    std::int32_t LastY = 0;
    bool Dragging = false;

    AutomationRef ExcelApp;
    AutomationRef ActiveSheet;
    AutomationRef Charts[2];
};

}  // namespace ocutwin
