// One frame of the anaglyph: capture the fixed rectangle (black where it lies off the screen),
// mix its left half, show it. Where the preview's surface has the mixed half's size the mix
// writes straight into it; else the buffer is mixed in place and its left half copied.
#pragma once

#include "ports.h"
#include "viewer_state.h"

namespace ocutwin {

// Works on what the last capture set-up fixed in state; does nothing before the first one.
// When the copy fails, nothing is mixed or shown.
// Reads rows only through state.Setup.RowLines, never asks the buffer for them.
void ComposeAnaglyph(ViewerState& state, ScreenPort& screen, ViewPort& view);

}  // namespace ocutwin
