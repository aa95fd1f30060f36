/*
 * Builds a complete capture set-up in a local value and returns it only when every step has
 * succeeded. The window's rectangle sizes the buffer, and the buffer's size then drives the mix
 * geometry, the row table and the on-screen part. The order matters, as each step reads fields the
 * earlier ones filled in.
 */
#include "capture_setup.h"

#include <limits>
#include <string>

#include "exceptions.h"
#include "mix_geometry.h"
#include "screen_part.h"

namespace ocutwin {
namespace {

std::int32_t extent(std::int32_t from, std::int32_t to) {
    // Subtracted in 64 bits, since the edges may lie further apart than 32 bits can hold: from
    // -2000000000 to 2000000000 is 4000000000, which is refused below instead of wrapping round.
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

CaptureSetup prepareCapture(ScreenPort& screen, std::int32_t shift) {
    CaptureSetup next;
    next.Shift = shift;

    next.DesktopWnd = screen.desktopWindow();
    // The DC gets its owner at once, together with the window it must go back to, so a throw in a
    // later step still releases it.
    next.DesktopDC = PortWindowDc(screen, next.DesktopWnd, screen.windowDc(next.DesktopWnd));

    next.ForegroundWnd = screen.foregroundWindow();
    const ScreenRect rect = rectangleShown(screen, next.ForegroundWnd);
    next.WinLeft = rect.left;
    next.WinTop = rect.top;
    next.WinWidth = extent(rect.left, rect.right);
    next.WinHeight = extent(rect.top, rect.bottom);

    next.Capture = screen.createBuffer(next.WinWidth, next.WinHeight);
    if (!next.Capture) throw Exception("No capture buffer could be made");
    // From here on the buffer's own size counts, not the window's, so that rows and offsets match
    // the memory the mix works on.
    next.CaptureWidth = next.Capture->width();
    next.CaptureHeight = next.Capture->height();
    const MixGeometry geometry = PrepareGeometry(next.CaptureWidth, next.Shift);
    // Throws before the geometry is stored or a row is addressed, so an unusable shift never
    // reaches the mix.
    requireShiftInRange(next.Shift, next.CaptureWidth, geometry.HalfWidth);
    next.HalfWidth = geometry.HalfWidth;
    next.CyanOffset = geometry.CyanOffset;
    next.RedOffset = geometry.RedOffset;

    // An empty buffer has no rows to address.
    if (next.CaptureWidth > 0 && next.CaptureHeight > 0) {
        next.RowLines.resize(static_cast<std::size_t>(next.CaptureHeight));
        for (std::int32_t i = 0; i < next.CaptureHeight; ++i) {
            // These pointers lead into Capture, so the table is only good as long as that buffer
            // lives.
            next.RowLines[static_cast<std::size_t>(i)] = next.Capture->row(i);
        }
    }

    next.VirtualScreen = screen.virtualScreen();
    next.OnScreen = onScreenPart(next.WinLeft, next.WinTop, next.CaptureWidth, next.CaptureHeight,
                                 next.VirtualScreen);
    // With the window wholly off the screen there is nothing to copy, and so no band height to
    // find.
    if (next.OnScreen.from.right > next.OnScreen.from.left) {
        next.OnScreen.bandRows =
            screen.fastestBandRows(next.DesktopDC.get(), next.OnScreen, *next.Capture);
    }
    return next;
}

}  // namespace ocutwin
