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
    // A copy that failed leaves anything in the buffer (in place, the last tick's mixed pixels,
    // which mixed again would show wrong colours): the preview keeps its last frame and the
    // next tick tries again.
    if (!screen.copyScreen(setup.DesktopDC.get(), part, frame)) return;
    const auto height = static_cast<std::int32_t>(setup.RowLines.size());
    // One copy fewer: the mix writes where the preview paints from. A surface of some other
    // size (the preview sized by someone else) gets the copy, which shows what it always did.
    const PreviewSurface into = view.previewSurface();
    if (into.first && into.width == setup.HalfWidth && into.height == height) {
        mixAnaglyphRowsInto(setup.RowLines.data(), height, setup.HalfWidth, setup.CyanOffset,
                            setup.RedOffset, into.first, into.stride);
        view.showSurface();
        return;
    }
    // The table holds a row for each row of a non-empty buffer and nothing for an empty one.
    if (setup.HalfWidth > 0 && !setup.RowLines.empty()) {
        mixAnaglyphRows(setup.RowLines.data(), height, setup.HalfWidth, setup.CyanOffset,
                        setup.RedOffset);
    }
    view.showFrame(frame);
}

}  // namespace ocutwin
