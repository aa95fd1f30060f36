// The windows the Wine benchmarks put on the screen: a borderless pattern to capture, and a
// plain host window holding the real preview control.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "image.h"

namespace ocutwin::bench {

// Dispatches what is queued now, the paints that follow included.
void pumpPending();
// Dispatches for a while, or until done() holds; returns done().
template <typename Done>
bool pumpUntil(Done done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        pumpPending();
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

struct Bgr {
    std::uint8_t blue, green, red;
    bool operator==(const Bgr& o) const {
        return blue == o.blue && green == o.green && red == o.red;
    }
};

// Neighbours differ in every channel, so a capture that is off by a pixel shows.
Bgr patternPixel(int x, int y);

// A borderless topmost popup at rect, brought to the front, painting patternPixel at (x, y).
class PatternWindow {
  public:
    explicit PatternWindow(const RECT& rect);
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;
    ~PatternWindow();

    HWND handle() const { return hwnd_; }

  private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    void paint();

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    HWND hwnd_ = nullptr;
};

// A borderless popup shown without activation (the window in front stays in front), holding a
// TImage at its client (0, 0): the main window's part the compose touches.
class PreviewHost {
  public:
    PreviewHost(int left, int top);
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;
    ~PreviewHost();

    HWND handle() const { return hwnd_; }
    TImage& image() { return *image_; }

  private:
    HWND hwnd_ = nullptr;
    std::unique_ptr<TImage> image_;
};

}  // namespace ocutwin::bench
