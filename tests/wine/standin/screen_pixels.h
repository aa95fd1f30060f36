// Reads what is on the screen, as the program's capture does: BitBlt from the screen DC into a
// 32-bit DIB section.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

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
// The same drawing into a memory DIB of that size, via `paint(dc)`.
template <class Paint>
Pixels drawInto(int width, int height, Paint paint);

Pixels makePixels(int width, int height, HBITMAP* bitmap, void** bits, HDC* dc);
void releasePixels(HBITMAP bitmap, HDC dc, const void* bits, Pixels& out);

template <class Paint>
Pixels drawInto(int width, int height, Paint paint) {
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HDC dc = nullptr;
    Pixels out = makePixels(width, height, &bitmap, &bits, &dc);
    paint(dc);
    releasePixels(bitmap, dc, bits, out);
    return out;
}

}  // namespace standin_tests
