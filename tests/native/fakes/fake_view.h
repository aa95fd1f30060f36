// The window's side: the shift box, the preview and the window size, with a log of the sizes
// set in their order and a copy of what the preview shows. With ownSurface the preview offers
// its own pixels for the mix to write (kept across ticks, made anew with each size, filled
// with kFreshSurface); without, every frame comes through showFrame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_screen.h"
#include "ports.h"

namespace ocutwin::fakes {

class FakeView : public ViewPort {
  public:
    std::string shift = "30";
    std::int32_t previewW = 428, previewH = 247;
    std::int32_t windowW = 330, windowH = 90;
    std::int32_t dpi = 96;             // the window's pixels per inch
    std::vector<std::string> sizeLog;  // "preview 320x480", "window width 360", ...
    int shows = 0;
    int shownBuffer = 0;  // serial of the buffer last shown
    std::int32_t shownW = 0, shownH = 0;
    std::vector<Pixel> shown;  // the preview's surface, shownW x shownH
    bool ownSurface = false;
    int surfaceShows = 0;               // frames shown from the surface the mix wrote
    std::vector<std::uint8_t> surface;  // previewW x previewH pixels, 4 bytes each
    static constexpr std::uint8_t kFreshSurface = 0xEE;

    std::string shiftText() override { return shift; }

    void setPreviewSize(std::int32_t width, std::int32_t height) override {
        previewW = width;
        previewH = height;
        surface.assign(static_cast<std::size_t>(std::max(width, 0)) *
                           static_cast<std::size_t>(std::max(height, 0)) * 4,
                       kFreshSurface);
        sizeLog.push_back("preview " + std::to_string(width) + "x" + std::to_string(height));
    }
    std::int32_t previewWidth() override { return previewW; }
    std::int32_t previewHeight() override { return previewH; }
    void setWindowWidth(std::int32_t width) override {
        windowW = width;
        sizeLog.push_back("window width " + std::to_string(width));
    }
    void setWindowHeight(std::int32_t height) override {
        windowH = height;
        sizeLog.push_back("window height " + std::to_string(height));
    }

    std::int32_t scaledLength(std::int32_t at96) override {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(at96) * dpi + 48) / 96);
    }

    // Like a block copy: the part of the preview outside the buffer stays black.
    void showFrame(CaptureBuffer& from) override {
        auto& buffer = dynamic_cast<FakeBuffer&>(from);
        ++shows;
        shownBuffer = buffer.serial();
        shownW = previewW;
        shownH = previewH;
        shown.assign(static_cast<std::size_t>(std::max(previewW, 0)) *
                         static_cast<std::size_t>(std::max(previewH, 0)),
                     0);
        const std::int32_t w = std::min(previewW, buffer.width());
        const std::int32_t h = std::min(previewH, buffer.height());
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(previewW) +
                      static_cast<std::size_t>(x)] = buffer.pixel(x, y);
            }
        }
    }

    PreviewSurface previewSurface() override {
        if (!ownSurface || surface.empty()) return {};
        return PreviewSurface{surface.data(), std::ptrdiff_t{4} * previewW, previewW, previewH};
    }

    // What the surface holds now is what the repaint shows.
    void showSurface() override {
        ++shows;
        ++surfaceShows;
        shownBuffer = 0;
        shownW = previewW;
        shownH = previewH;
        shown.clear();
        for (std::size_t i = 0; i + 3 < surface.size(); i += 4) {
            shown.push_back(makePixel(surface[i], surface[i + 1], surface[i + 2], surface[i + 3]));
        }
    }

    Pixel shownPixel(std::int32_t x, std::int32_t y) const {
        return shown.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(shownW) +
                        static_cast<std::size_t>(x));
    }
};

}  // namespace ocutwin::fakes
