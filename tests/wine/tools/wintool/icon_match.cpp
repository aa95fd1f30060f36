/*
 * Names the system icon in a control by copying its rectangle from the screen into one Canvas and
 * drawing each candidate into another of the same size, until the bytes agree. Since the screen
 * itself is read, the control must be painted and uncovered at the time of the call. An empty
 * result covers both no match and nothing to compare.
 */
#include "icon_match.h"

#include <cstring>
#include <vector>

namespace wintool {
namespace {

// A 32-bit top-down DIB section selected into its own memory DC.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        // The old bitmap goes back in first, because a bitmap should not be deleted while a DC
        // still has it selected.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    bool valid() const { return bits_ != nullptr; }
    bool samePixels(const Canvas& other) const {
        // GDI may batch drawing calls; flushing completes them before the memory is read directly.
        GdiFlush();
        // Four bytes a pixel with no row padding, so 32 by 32 compares 4096 bytes. Both canvases
        // must have the same size.
        return std::memcmp(bits_, other.bits_, static_cast<size_t>(width_) * height_ * 4) == 0;
    }

  private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

}  // namespace

std::wstring systemIconShown(HWND iconControl) {
    RECT r{};
    GetWindowRect(iconControl, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Also ends the call when GetWindowRect fails and leaves r all zero.
    if (width <= 0 || height <= 0) return {};

    Canvas shown(width, height);
    if (!shown.valid()) return {};
    const HDC screen = GetDC(nullptr);
    BitBlt(shown.dc(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // The box's background, just left of the icon.
    const COLORREF background = GetPixel(screen, r.left - 2, r.top);
    ReleaseDC(nullptr, screen);

    const struct {
        LPCWSTR id;
        const wchar_t* name;
    } candidates[] = {{IDI_ERROR, L"error"},
                      {IDI_WARNING, L"warning"},
                      {IDI_INFORMATION, L"information"},
                      {IDI_QUESTION, L"question"}};
    for (const auto& c : candidates) {
        Canvas drawn(width, height);
        const HBRUSH brush = CreateSolidBrush(background);
        const RECT all{0, 0, width, height};
        // Filled before the icon is drawn, since its transparent parts let the background show
        // through as they do in the box.
        FillRect(drawn.dc(), &all, brush);
        DeleteObject(brush);
        // Zero sizes without DI_DEFAULTSIZE draw the icon at its own size, since scaling would
        // change the pixels.
        DrawIconEx(drawn.dc(), 0, 0, LoadIconW(nullptr, c.id), 0, 0, 0, nullptr, DI_NORMAL);
        if (drawn.samePixels(shown)) return c.name;
    }
    return {};
}

}  // namespace wintool
