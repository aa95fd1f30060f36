#include "compositor.h"

#include <cstdint>

#include "anaglyph_mix.h"

namespace ocutwin {

void ComposeAnaglyph(ViewerState& state, ScreenPort& screen, ViewPort& view) {
    if (!state.Capture) return;
    CaptureBuffer& frame = *state.Capture;
    screen.copyScreen(state.DesktopDC.get(), state.WinLeft, state.WinTop, frame);
    // The table holds a row for each row of a non-empty buffer and nothing for an empty one.
    if (state.HalfWidth > 0 && !state.RowLines.empty()) {
        mixAnaglyphRows(state.RowLines.data(), static_cast<std::int32_t>(state.RowLines.size()),
                        state.HalfWidth, state.CyanOffset, state.RedOffset);
    }
    view.showFrame(frame);
}

}  // namespace ocutwin
