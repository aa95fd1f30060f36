// The captured rectangle against the screen: a rectangle partly off the screen is copied only
// where it lies on it, and the rest of each frame is black, so that the in-place mix never
// reads the last tick's mixed pixels as sources.
#pragma once

#include <cstdint>
#include <vector>

#include "ports.h"

namespace ocutwin {

// The part of the rectangle (left, top, width x height) on the screen and its place in a buffer
// of that size; bandRows 0. An empty `from` when nothing of it is on the screen.
ScreenCopy onScreenPart(std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height, const ScreenRect& screen);

// True when the part is the whole width x height buffer.
bool coversWholeBuffer(const ScreenCopy& part, std::int32_t width, std::int32_t height);

// Sets every pixel of the rows outside the part to 0 (all four bytes), through the row table.
void blackenOffScreen(const std::vector<std::uint8_t*>& rows, std::int32_t width,
                      const ScreenCopy& part);

}  // namespace ocutwin
