// A capture set-up is built aside and only then put in place in one move, so that a failure
// half way (no foreground window, no DC, no buffer, a shift the mix cannot use) leaves the
// earlier capture, which the refresh may still be composing, exactly as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mix_geometry.h"
#include "ports.h"
#include "viewer_state.h"
#include "window_dc.h"

namespace ocutwin {

struct PreparedCapture {
    WindowHandle desktopWnd = 0;
    WindowHandle foregroundWnd = 0;
    PortWindowDc desktopDc;  // declared before the buffer: the buffer goes first
    std::unique_ptr<CaptureBuffer> buffer;
    MixGeometry geometry;
    std::vector<std::uint8_t*> rowLines;
    std::int32_t captureWidth = 0;
    std::int32_t captureHeight = 0;
    std::int32_t winLeft = 0;
    std::int32_t winTop = 0;
    std::int32_t winWidth = 0;
    std::int32_t winHeight = 0;
    std::int32_t shift = 0;
    ScreenRect virtualScreen;
    ScreenCopy onScreen;
};

// Takes the desktop DC, the foreground window's rectangle (its visible frame where the screen
// port has one), a buffer of its size, the geometry for shift (refused with Exception if out of
// range), the row table, the virtual screen and the part of the rectangle on it with the band
// height its copy is fastest at. Everything it took is given back if it throws.
PreparedCapture prepareCapture(ScreenPort& screen, std::int32_t shift);

// Puts the new capture in place; afterwards `next` holds the earlier one, which is freed (the
// buffer first, then its DC) when `next` goes.
void installCapture(ViewerState& state, PreparedCapture& next) noexcept;

}  // namespace ocutwin
