#include "compositor.h"

#include <cstdint>

#include "anaglyph_mix.h"
#include "screen_part.h"

namespace ocutwin {

void ComposeAnaglyph(ViewerState& state, ScreenPort& screen, ViewPort& view) {
    const CaptureSetup& setup = state.Setup;
    if (!setup.Capture) return;
    CaptureBuffer& frame = *setup.Capture;
    const ScreenCopy& part = setup.OnScreen;
    // What lies off the screen is not copied; black it, or the mix would read there what the
    // last tick left.
    if (!coversWholeBuffer(part, setup.CaptureWidth, setup.CaptureHeight)) {
        blackenOffScreen(setup.RowLines, setup.CaptureWidth, part);
    }
    // A copy that failed leaves the last tick's mixed pixels: mixing them again would show
    // wrong colours, so the preview keeps its last frame and the next tick tries again.
    if (!screen.copyScreen(setup.DesktopDC.get(), part, frame)) return;
    // The table holds a row for each row of a non-empty buffer and nothing for an empty one.
    if (setup.HalfWidth > 0 && !setup.RowLines.empty()) {
        mixAnaglyphRows(setup.RowLines.data(), static_cast<std::int32_t>(setup.RowLines.size()),
                        setup.HalfWidth, setup.CyanOffset, setup.RedOffset);
    }
    view.showFrame(frame);
}

}  // namespace ocutwin
