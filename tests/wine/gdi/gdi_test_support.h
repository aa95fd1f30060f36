// What the GDI tests share: a message pump that waits for a condition, a known pixel pattern
// and a borderless topmost window at a known screen position that paints it exactly.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace ocutwin::test {

// Dispatches messages until done() holds or the time is up; returns done().
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Dispatches what is queued now.
void pumpPending();

struct Bgr {
    std::uint8_t blue, green, red;
    bool operator==(const Bgr& o) const {
        return blue == o.blue && green == o.green && red == o.red;
    }
};

// A pattern in which neighbouring pixels differ in every channel, so that a copy shifted by a
// row or a column, or with channels swapped, never matches.
Bgr patternPixel(int x, int y);

// Pixel (x, y) of a 32-bit top-down row.
inline Bgr pixelAt(const std::uint8_t* row, int x) {
    return Bgr{row[4 * x], row[4 * x + 1], row[4 * x + 2]};
}

// A borderless popup, topmost, at rect, painting patternPixel(x, y) at its client (x, y).
class PatternWindow {
  public:
    explicit PatternWindow(const RECT& rect);
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;
    ~PatternWindow();

    HWND handle() const { return hwnd_; }
    const RECT& rect() const { return rect_; }

  private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    void paint();

    RECT rect_;
    std::vector<std::uint32_t> pixels_;
    HWND hwnd_ = nullptr;
};

// A plain borderless popup to host controls, at rect, painted in the button face colour.
class HostWindow {
  public:
    explicit HostWindow(const RECT& rect);
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow();
    HWND handle() const { return hwnd_; }

  private:
    HWND hwnd_ = nullptr;
};

}  // namespace ocutwin::test
