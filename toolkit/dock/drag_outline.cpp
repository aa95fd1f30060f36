/*
 * Inverts a patterned frame on the screen and erases it by inverting the same pixels again. show
 * and hide therefore share the stored rectangle and thickness, which must not change while the
 * outline is visible.
 */
#include "drag_outline.h"

namespace ocutwin {

namespace {

// The checkerboard of classic drag rectangles: every other pixel inverted.
BrushHandle makeHalftoneBrush() {
    // CreateBitmap expects scan lines padded to 16 bits, so each row of 8 one-bit pixels takes a
    // WORD.
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    const BitmapHandle pattern(CreateBitmap(8, 8, 1, 1, rows));
    return BrushHandle(pattern ? CreatePatternBrush(pattern.get()) : nullptr);
}

}  // namespace

DragOutline::DragOutline() : screen_(nullptr), halftone_(makeHalftoneBrush()) {}

DragOutline::~DragOutline() {
    hide();
}

void DragOutline::show(const RECT& rect, int thickness) {
    if (shown_ && EqualRect(&rect, &rect_) && thickness == thickness_) return;
    hide();
    rect_ = rect;
    thickness_ = thickness;
    invert(rect_, thickness_);
    shown_ = true;
}

void DragOutline::hide() {
    if (!shown_) return;
    invert(rect_, thickness_);
    shown_ = false;
}

void DragOutline::invert(const RECT& r, int t) const {
    if (!screen_ || !halftone_) return;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    const HDC dc = screen_.get();
    const Selection brush(dc, halftone_.get());
    // Four bands that do not overlap: an overlapping corner would be inverted twice.
    PatBlt(dc, r.left, r.top, w, t, PATINVERT);
    PatBlt(dc, r.left, r.bottom - t, w, t, PATINVERT);
    // The side bands fill only what the top and bottom leave: a height of 10 with thickness 3
    // gives sides 4 high.
    if (h > 2 * t) {
        PatBlt(dc, r.left, r.top + t, t, h - 2 * t, PATINVERT);
        PatBlt(dc, r.right - t, r.top + t, t, h - 2 * t, PATINVERT);
    }
}

}  // namespace ocutwin
