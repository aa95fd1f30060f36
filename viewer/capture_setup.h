// A capture set-up is built aside and only then put in place in one move, so that a failure
// half way (no foreground window, no DC, no buffer, a shift the mix cannot use) leaves the
// earlier capture, which the refresh may still be composing, exactly as it was.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "ports.h"
#include "viewer_state.h"

namespace ocutwin {

// Takes the desktop DC, the foreground window's rectangle (its visible frame where the screen
// port has one), a buffer of its size, the geometry for shift (refused with Exception if out of
// range), the row table, the virtual screen and the part of the rectangle on it with the band
// height its copy is fastest at. Everything it took is given back if it throws.
CaptureSetup prepareCapture(ScreenPort& screen, std::int32_t shift);

// The install cannot fail half way: swapping a set-up throws nothing.
static_assert(std::is_nothrow_swappable_v<CaptureSetup>);

// Puts the new set-up in place in one swap; afterwards `next` holds the earlier one, which is
// freed (the buffer first, then its DC) when `next` goes.
inline void installCapture(ViewerState& state, CaptureSetup& next) noexcept {
    using std::swap;
    swap(state.Setup, next);
}

}  // namespace ocutwin
