// Reads what is on the screen, as the program's capture does: BitBlt from the screen DC into a
// 32-bit DIB section.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "dib_canvas.h"

namespace standin_tests {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;  // 0x00RRGGBB, top row first

    std::uint32_t at(int x, int y) const { return data[static_cast<size_t>(y * width + x)]; }
    // Pixels that differ inside the rectangle [x0, x1) x [y0, y1).
    int differences(const Pixels& other, int x0, int y0, int x1, int y1) const;
};

Pixels captureScreen(const RECT& area);
// What `canvas` holds, without its alpha byte. Throws when it could not be made.
Pixels pixelsOf(const ocutwin::testing::DibCanvas& canvas);

// The same drawing into a memory DIB of that size, via `paint(dc)`.
template <class Paint>
Pixels drawInto(int width, int height, Paint paint) {
    const ocutwin::testing::DibCanvas canvas(width, height);
    if (canvas.valid()) paint(canvas.dc());
    return pixelsOf(canvas);
}

}  // namespace standin_tests
