// A 32-bit-per-pixel bitmap whose pixels the program reads and writes in place: a top-down DIB
// section kept selected into a memory DC of its own, so that BitBlt lands straight in the memory
// that row() points into (no GetDIBits round trip). A pixel is four bytes: blue, green, red and
// a fourth byte that GDI's copies set to 0.
#pragma once

#include "gdi_handles.h"

#include <cstdint>

namespace ocutwin {

class TBitmap {
  public:
    // An empty bitmap: no pixels, a canvas that draws nowhere.
    TBitmap();
    TBitmap(int width, int height);

    // A new pixel store of that size; the old content is not kept (new pixels are 0). A width or
    // height of 0 or less leaves no pixels; the size reads back as given, negatives as 0.
    // Throws Exception when the DIB cannot be made; the bitmap is then unchanged.
    void setSize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return bits_ == nullptr; }

    // The memory DC the DIB is selected into; valid for the bitmap's whole life, also when
    // empty and across setSize.
    HDC canvasHandle() const { return dc_.get(); }
    HBITMAP handle() const { return bitmap_.get(); }

    // The pixels, row 0 first; null when empty. Both first finish GDI drawing that is still
    // batched, so what they point at is what the canvas drew. The addresses stay valid until
    // the next setSize.
    std::uint8_t* bits();
    // First byte of row i (0 is the top row); 0 <= i < height(), and the bitmap not empty.
    std::uint8_t* row(int i);
    // Bytes from one row to the next.
    int stride() const { return width_ * 4; }

  private:
    MemoryDc dc_;
    BitmapHandle bitmap_;
    Selection selection_;  // destroyed first: the DIB leaves the DC before it is deleted
    std::uint8_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ocutwin
