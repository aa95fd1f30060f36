#include "screen_pixels.h"

#include <cstring>
#include <stdexcept>

namespace standin_tests {

int Pixels::differences(const Pixels& other, int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += at(x, y) != other.at(x, y);
    }
    return count;
}

Pixels makePixels(int width, int height, HBITMAP* bitmap, void** bits, HDC* dc) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    *dc = CreateCompatibleDC(nullptr);
    if (!*bitmap || !*dc) throw std::runtime_error("cannot make a DIB section");
    SelectObject(*dc, *bitmap);
    Pixels out;
    out.width = width;
    out.height = height;
    return out;
}

void releasePixels(HBITMAP bitmap, HDC dc, const void* bits, Pixels& out) {
    GdiFlush();
    out.data.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    std::memcpy(out.data.data(), bits, out.data.size() * sizeof(std::uint32_t));
    for (auto& p : out.data) p &= 0x00FFFFFF;
    DeleteDC(dc);
    DeleteObject(bitmap);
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
