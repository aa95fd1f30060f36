/*
 * Turns screen areas and drawings into plain pixel arrays that can be compared; a screen capture
 * is blitted into a DIB through drawInto and copied out by pixelsOf, so both kinds of picture get
 * the same treatment.
 */
#include "screen_pixels.h"

#include <stdexcept>

namespace standin_tests {

int Pixels::differences(const Pixels& other, int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += at(x, y) != other.at(x, y);
    }
    return count;
}

Pixels pixelsOf(const ocutwin::testing::DibCanvas& canvas) {
    if (!canvas.valid()) throw std::runtime_error("cannot make a DIB section");
    Pixels out;
    out.width = canvas.width();
    out.height = canvas.height();
    out.data = canvas.pixels();
    // The top byte is not colour, and left in place it would make equal colours count as
    // different.
    for (auto& p : out.data) p &= 0x00FFFFFF;
    return out;
}

Pixels captureScreen(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    return drawInto(width, height, [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
}

}  // namespace standin_tests
