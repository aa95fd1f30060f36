/*
 * Clips the captured rectangle to the screen, yielding the part to copy and its place in the
 * buffer, then uses that place to zero the bytes around it. The part and the row table must
 * describe the same buffer, since the fill does not check one against the other.
 */
#include "screen_part.h"

#include <algorithm>
#include <cstring>

namespace ocutwin {

ScreenCopy onScreenPart(std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height, const ScreenRect& screen) {
    // 64-bit: a rectangle near the ends of the 32-bit range has a right edge beyond it.
    const std::int64_t right = std::int64_t{left} + std::max(width, 0);
    const std::int64_t bottom = std::int64_t{top} + std::max(height, 0);
    const std::int64_t l = std::max<std::int64_t>(left, screen.left);
    const std::int64_t t = std::max<std::int64_t>(top, screen.top);
    const std::int64_t r = std::min<std::int64_t>(right, screen.right);
    const std::int64_t b = std::min<std::int64_t>(bottom, screen.bottom);
    ScreenCopy part;
    // Edges are half-open, so a rectangle merely touching the screen has no part. The narrowing
    // below loses nothing, as r and b never exceed the screen's 32-bit edges.
    if (l >= r || t >= b) return part;
    part.from = ScreenRect{static_cast<std::int32_t>(l), static_cast<std::int32_t>(t),
                           static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)};
    // With left -100, width 800 and a screen from 0 to 1920, the part spans 0 to 700 and lands at
    // buffer column 100.
    part.intoLeft = static_cast<std::int32_t>(l - left);
    part.intoTop = static_cast<std::int32_t>(t - top);
    return part;
}

bool coversWholeBuffer(const ScreenCopy& part, std::int32_t width, std::int32_t height) {
    return part.intoLeft == 0 && part.intoTop == 0 && part.from.right - part.from.left == width &&
           part.from.bottom - part.from.top == height;
}

void blackenOffScreen(const std::vector<std::uint8_t*>& rows, std::int32_t width,
                      const ScreenCopy& part) {
    const auto height = static_cast<std::int32_t>(rows.size());
    if (width <= 0 || height == 0) return;
    const std::int32_t partWidth = part.from.right - part.from.left;
    const std::int32_t partHeight = part.from.bottom - part.from.top;
    const bool none = partWidth <= 0 || partHeight <= 0;
    // With no part, top equals height, so every row takes the full clear below.
    const std::int32_t top = none ? height : part.intoTop;
    const std::int32_t bottom = none ? height : part.intoTop + partHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t leftBytes = none ? 0 : static_cast<std::size_t>(part.intoLeft) * 4;
    const std::size_t partEnd = none ? 0 : static_cast<std::size_t>(part.intoLeft + partWidth) * 4;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows[static_cast<std::size_t>(y)];
        if (y < top || y >= bottom) {
            std::memset(row, 0, rowBytes);
            continue;
        }
        std::memset(row, 0, leftBytes);
        // The part must end within the row, or this unsigned difference wraps to a huge length.
        std::memset(row + partEnd, 0, rowBytes - partEnd);
    }
}

}  // namespace ocutwin
