// A screen that hands out known pixels and counts the DCs and buffers alive. Each buffer row is
// an allocation of its own, so a read past a row's end is caught by AddressSanitizer instead of
// landing in the next row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exceptions.h"
#include "ports.h"

namespace ocutwin::fakes {

// A pixel as the buffer stores it: byte 0 blue, 1 green, 2 red, 3 the fourth byte.
using Pixel = std::uint32_t;
constexpr std::uint8_t blueOf(Pixel p) {
    return p & 0xFF;
}
constexpr std::uint8_t greenOf(Pixel p) {
    return (p >> 8) & 0xFF;
}
constexpr std::uint8_t redOf(Pixel p) {
    return (p >> 16) & 0xFF;
}
constexpr std::uint8_t fourthOf(Pixel p) {
    return p >> 24;
}
constexpr Pixel makePixel(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    return Pixel{b} | Pixel{g} << 8 | Pixel{r} << 16 | Pixel{a} << 24;
}

class FakeScreen;

class FakeBuffer : public CaptureBuffer {
  public:
    FakeBuffer(FakeScreen& screen, std::int32_t width, std::int32_t height);
    ~FakeBuffer() override;

    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    std::uint8_t* row(std::int32_t i) override;
    // Names the buffer among those of its screen.
    SurfaceHandle surface() const override {
        return SurfaceHandle{kSurfaceBase + static_cast<std::uintptr_t>(serial_)};
    }
    static constexpr std::uintptr_t kSurfaceBase = 0x5000;

    // Test access that the port does not count.
    Pixel pixel(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = rows_.at(static_cast<std::size_t>(y)).data() + 4 * x;
        return makePixel(p[0], p[1], p[2], p[3]);
    }
    void setPixel(std::int32_t x, std::int32_t y, Pixel value) {
        std::uint8_t* p = rows_[static_cast<std::size_t>(y)].data() + 4 * x;
        p[0] = blueOf(value);
        p[1] = greenOf(value);
        p[2] = redOf(value);
        p[3] = fourthOf(value);
    }
    bool empty() const { return width_ == 0 || height_ == 0; }
    int serial() const { return serial_; }

  private:
    FakeScreen& screen_;
    std::int32_t width_;
    std::int32_t height_;
    int serial_;
    std::vector<std::vector<std::uint8_t>> rows_;
};

class FakeScreen : public ScreenPort {
  public:
    static constexpr WindowHandle kDesktop = 0x10;

    // What the screen shows at (x, y) in the given frame (frames count the copies, from 1);
    // unset, a pattern that differs from pixel to pixel and from frame to frame.
    std::function<Pixel(std::int32_t x, std::int32_t y, int frame)> screenPixel;

    Pixel pixelAt(std::int32_t x, std::int32_t y, int frame) const {
        if (screenPixel) return screenPixel(x, y, frame);
        const auto h = static_cast<std::uint32_t>(x) * 2654435761u ^
                       static_cast<std::uint32_t>(y) * 40503u ^
                       static_cast<std::uint32_t>(frame) * 97u;
        return static_cast<Pixel>(h ^ (h >> 13) * 16777619u);
    }

    // The virtual screen: a copy writes only what lies on it and leaves the rest of the buffer
    // as it was, as GDI does.
    ScreenRect screenArea{0, 0, 8192, 8192};
    bool onScreen(std::int32_t x, std::int32_t y) const {
        return x >= screenArea.left && x < screenArea.right && y >= screenArea.top &&
               y < screenArea.bottom;
    }

    WindowHandle foreground = 0x20;
    std::map<WindowHandle, ScreenRect> rects{{0x20, {100, 50, 164, 98}}};
    // Visible frames of a composed desktop; a window without one answers nothing.
    std::map<WindowHandle, ScreenRect> frames;
    bool failDc = false;
    bool failBuffer = false;

    // Counters and what went wrong (a test expects `faults` empty).
    std::set<DcHandle> liveDcs;
    int dcsTaken = 0;
    std::vector<DcHandle> releasedDcs;
    int buffersAlive = 0;
    int buffersMade = 0;
    int rowRequests = 0;
    int copies = 0;
    int paintWaits = 0;
    WindowHandle lastPaintWindow = 0;
    // Runs inside awaitPaint, with the window waited for.
    std::function<void(WindowHandle)> onAwaitPaint;
    DcHandle lastCopyDc = 0;
    std::int32_t lastCopyLeft = 0, lastCopyTop = 0;
    int lastCopyBuffer = 0;
    std::vector<std::string> faults;
    std::vector<std::string> events;  // "buffer 2 freed", "DC 4099 released", in order

    void showWindow(WindowHandle window, ScreenRect rect) {
        foreground = window;
        rects[window] = rect;
    }

    WindowHandle desktopWindow() override { return kDesktop; }

    DcHandle windowDc(WindowHandle window) override {
        if (window != kDesktop) faults.push_back("DC of a window other than the desktop");
        if (failDc) throw Exception("no DC");
        const DcHandle dc = 0x1000 + static_cast<DcHandle>(++dcsTaken);
        liveDcs.insert(dc);
        return dc;
    }

    void releaseDc(WindowHandle window, DcHandle dc) override {
        if (window != kDesktop) faults.push_back("DC released for a window other than the desktop");
        if (liveDcs.erase(dc) == 0) faults.push_back("release of a DC not held");
        releasedDcs.push_back(dc);
        events.push_back("DC " + std::to_string(dc) + " released");
    }

    WindowHandle foregroundWindow() override { return foreground; }

    ScreenRect windowRect(WindowHandle window) override {
        const auto found = rects.find(window);
        if (window == 0 || found == rects.end()) throw Exception("no window rectangle");
        return found->second;
    }

    std::optional<ScreenRect> visibleFrame(WindowHandle window) override {
        const auto found = frames.find(window);
        if (found == frames.end()) return std::nullopt;
        return found->second;
    }

    void awaitPaint(WindowHandle window) override {
        ++paintWaits;
        lastPaintWindow = window;
        if (onAwaitPaint) onAwaitPaint(window);
    }

    std::unique_ptr<CaptureBuffer> createBuffer(std::int32_t width, std::int32_t height) override {
        if (failBuffer) throw Exception("no buffer");
        return std::make_unique<FakeBuffer>(*this, std::max(width, 0), std::max(height, 0));
    }

    ScreenRect virtualScreen() override {
        ++virtualScreenQueries;
        return screenArea;
    }

    // When set, a copy fails as GDI's does on a locked desktop: nothing copied, false.
    bool failCopies = false;

    bool copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) override {
        if (liveDcs.count(dc) == 0) faults.push_back("copy from a DC not held");
        FakeBuffer& buffer = bufferOf(into);
        ++copies;
        lastCopyDc = dc;
        lastCopy = copy;
        lastCopyLeft = copy.from.left - copy.intoLeft;
        lastCopyTop = copy.from.top - copy.intoTop;
        lastCopyBuffer = buffer.serial();
        const std::int32_t width = copy.from.right - copy.from.left;
        const std::int32_t height = copy.from.bottom - copy.from.top;
        if (failCopies) return false;
        if (width <= 0 || height <= 0) return true;  // nothing of the rectangle on the screen
        if (copy.intoLeft < 0 || copy.intoTop < 0 || copy.intoLeft + width > buffer.width() ||
            copy.intoTop + height > buffer.height()) {
            faults.push_back("copy of a part outside the buffer");
            return false;
        }
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::int32_t sx = copy.from.left + x, sy = copy.from.top + y;
                if (!onScreen(sx, sy)) {
                    faults.push_back("copy from off the screen");
                    return false;
                }
                buffer.setPixel(copy.intoLeft + x, copy.intoTop + y, pixelAt(sx, sy, copies));
            }
        }
        return true;
    }

    // Gives bandRowsToGive and notes what it was asked; it copies nothing (the real one does,
    // and the set-up must not count on either).
    std::int32_t fastestBandRows(DcHandle dc, const ScreenCopy& copy, CaptureBuffer&) override {
        if (liveDcs.count(dc) == 0) faults.push_back("band measurement on a DC not held");
        ++bandMeasurements;
        lastMeasured = copy;
        return bandRowsToGive;
    }

    std::int32_t bandRowsToGive = 0;
    int bandMeasurements = 0;
    int virtualScreenQueries = 0;
    ScreenCopy lastCopy;
    ScreenCopy lastMeasured;

  private:
    friend class FakeBuffer;

    // As the real port does, through the surface only.
    FakeBuffer& bufferOf(const CaptureBuffer& buffer) {
        const auto found = surfaces_.find(buffer.surface().native);
        if (found == surfaces_.end()) {
            faults.push_back("copy into a buffer this screen did not make");
            throw Exception("no such surface");
        }
        return *found->second;
    }

    int bufferSerial_ = 0;
    std::map<std::uintptr_t, FakeBuffer*> surfaces_;
};

inline FakeBuffer::FakeBuffer(FakeScreen& screen, std::int32_t width, std::int32_t height)
    : screen_(screen), width_(width), height_(height), serial_(++screen.bufferSerial_) {
    if (!empty()) {
        rows_.assign(static_cast<std::size_t>(height),
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4, 0));
    }
    ++screen_.buffersAlive;
    ++screen_.buffersMade;
    screen_.surfaces_[surface().native] = this;
}

inline FakeBuffer::~FakeBuffer() {
    screen_.surfaces_.erase(surface().native);
    --screen_.buffersAlive;
    screen_.events.push_back("buffer " + std::to_string(serial_) + " freed");
}

inline std::uint8_t* FakeBuffer::row(std::int32_t i) {
    ++screen_.rowRequests;
    if (empty() || i < 0 || i >= height_) {
        screen_.faults.push_back("row " + std::to_string(i) + " of a " + std::to_string(width_) +
                                 "x" + std::to_string(height_) + " buffer");
        throw Exception("no such row");
    }
    return rows_[static_cast<std::size_t>(i)].data();
}

}  // namespace ocutwin::fakes
