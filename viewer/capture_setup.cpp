#include "capture_setup.h"

#include <limits>
#include <string>
#include <utility>

#include "exceptions.h"
#include "screen_part.h"

namespace ocutwin {
namespace {

std::int32_t extent(std::int32_t from, std::int32_t to) {
    const std::int64_t size = std::int64_t{to} - from;
    if (size > std::numeric_limits<std::int32_t>::max() ||
        size < std::numeric_limits<std::int32_t>::min()) {
        throw Exception("The window's rectangle spans " + std::to_string(size) +
                        " pixels, too many to capture");
    }
    return static_cast<std::int32_t>(size);
}

// The rectangle the user sees of the window: its visible frame where there is one, else its
// window rectangle, whose invisible borders would show whatever lies behind the window.
ScreenRect rectangleShown(ScreenPort& screen, WindowHandle window) {
    if (const std::optional<ScreenRect> frame = screen.visibleFrame(window)) return *frame;
    return screen.windowRect(window);
}

}  // namespace

PreparedCapture prepareCapture(ScreenPort& screen, std::int32_t shift) {
    PreparedCapture next;
    next.shift = shift;

    next.desktopWnd = screen.desktopWindow();
    next.desktopDc = PortWindowDc(screen, next.desktopWnd, screen.windowDc(next.desktopWnd));

    next.foregroundWnd = screen.foregroundWindow();
    const ScreenRect rect = rectangleShown(screen, next.foregroundWnd);
    next.winLeft = rect.left;
    next.winTop = rect.top;
    next.winWidth = extent(rect.left, rect.right);
    next.winHeight = extent(rect.top, rect.bottom);

    next.buffer = screen.createBuffer(next.winWidth, next.winHeight);
    if (!next.buffer) throw Exception("No capture buffer could be made");
    next.captureWidth = next.buffer->width();
    next.captureHeight = next.buffer->height();
    next.geometry = PrepareGeometry(next.captureWidth, next.shift);
    requireShiftInRange(next.shift, next.captureWidth, next.geometry.HalfWidth);

    // An empty buffer has no rows to address.
    if (next.captureWidth > 0 && next.captureHeight > 0) {
        next.rowLines.resize(static_cast<std::size_t>(next.captureHeight));
        for (std::int32_t i = 0; i < next.captureHeight; ++i) {
            next.rowLines[static_cast<std::size_t>(i)] = next.buffer->row(i);
        }
    }

    next.virtualScreen = screen.virtualScreen();
    next.onScreen = onScreenPart(next.winLeft, next.winTop, next.captureWidth, next.captureHeight,
                                 next.virtualScreen);
    if (next.onScreen.from.right > next.onScreen.from.left) {
        next.onScreen.bandRows =
            screen.fastestBandRows(next.desktopDc.get(), next.onScreen, *next.buffer);
    }
    return next;
}

void installCapture(ViewerState& state, PreparedCapture& next) noexcept {
    using std::swap;
    swap(state.DesktopWnd, next.desktopWnd);
    swap(state.ForegroundWnd, next.foregroundWnd);
    state.DesktopDC.swap(next.desktopDc);
    state.Capture.swap(next.buffer);
    MixGeometry earlier{state.HalfWidth, state.CyanOffset, state.RedOffset};
    state.HalfWidth = next.geometry.HalfWidth;
    state.CyanOffset = next.geometry.CyanOffset;
    state.RedOffset = next.geometry.RedOffset;
    next.geometry = earlier;
    state.RowLines.swap(next.rowLines);
    swap(state.CaptureWidth, next.captureWidth);
    swap(state.CaptureHeight, next.captureHeight);
    swap(state.WinLeft, next.winLeft);
    swap(state.WinTop, next.winTop);
    swap(state.WinWidth, next.winWidth);
    swap(state.WinHeight, next.winHeight);
    swap(state.Shift, next.shift);
    swap(state.VirtualScreen, next.virtualScreen);
    swap(state.OnScreen, next.onScreen);
}

}  // namespace ocutwin
