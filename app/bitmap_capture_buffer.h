// The capture buffer as the Windows side makes it: a TBitmap, so that the screen copy and the
// copy into the preview go through its canvas while the mix works on its rows.
#pragma once

#include <cstdint>

#include "bitmap.h"
#include "ports.h"

namespace ocutwin {

class BitmapCaptureBuffer final : public CaptureBuffer {
  public:
    BitmapCaptureBuffer(std::int32_t width, std::int32_t height) : bitmap_(width, height) {}

    std::int32_t width() const override { return bitmap_.width(); }
    std::int32_t height() const override { return bitmap_.height(); }
    std::uint8_t* row(std::int32_t i) override { return bitmap_.row(i); }
    // The bitmap's canvas.
    SurfaceHandle surface() const override {
        return SurfaceHandle{reinterpret_cast<std::uintptr_t>(bitmap_.canvasHandle())};
    }

  private:
    TBitmap bitmap_;
};

// The canvas a buffer's surface names; throws Exception when it names no memory DC (a buffer
// that no Win32ScreenPort made).
HDC canvasOf(const CaptureBuffer& buffer);

}  // namespace ocutwin
