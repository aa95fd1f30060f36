#include "compositor.h"

#include <cstdint>

#include "anaglyph_mix.h"
#include "screen_part.h"

namespace ocutwin {

void ComposeAnaglyph(ViewerState& state, ScreenPort& screen, ViewPort& view) {
    if (!state.Capture) return;
    CaptureBuffer& frame = *state.Capture;
    const ScreenCopy& part = state.OnScreen;
    // What lies off the screen is not copied; black it, or the mix would read there what the
    // last tick left.
    if (!coversWholeBuffer(part, state.CaptureWidth, state.CaptureHeight)) {
        blackenOffScreen(state.RowLines, state.CaptureWidth, part);
    }
    // A copy that failed leaves the last tick's mixed pixels: mixing them again would show
    // wrong colours, so the preview keeps its last frame and the next tick tries again.
    if (!screen.copyScreen(state.DesktopDC.get(), part, frame)) return;
    // The table holds a row for each row of a non-empty buffer and nothing for an empty one.
    if (state.HalfWidth > 0 && !state.RowLines.empty()) {
        mixAnaglyphRows(state.RowLines.data(), static_cast<std::int32_t>(state.RowLines.size()),
                        state.HalfWidth, state.CyanOffset, state.RedOffset);
    }
    view.showFrame(frame);
}

}  // namespace ocutwin
