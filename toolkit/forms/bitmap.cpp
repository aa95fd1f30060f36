/*
 * Keeps one memory DC for the object's life and swaps DIB sections in and out of it. setSize
 * creates and selects the new section before it deletes the old one, so a failure can put the
 * earlier pixels back. bits and row flush GDI's batch before they hand out addresses in the
 * selected section.
 */
#include "bitmap.h"

#include "exceptions.h"

#include <cassert>
#include <cstdint>
#include <limits>

namespace ocutwin {

namespace {

// The largest pixel store a 32-bit process can address with int strides and offsets.
constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();

BitmapHandle createTopDownDib(int width, int height, std::uint8_t*& bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: row 0 is the top row and lies first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    BitmapHandle dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    if (!dib || !memory) throw Exception("Out of system resources");
    bits = static_cast<std::uint8_t*>(memory);
    return dib;
}

}  // namespace

TBitmap::TBitmap() : dc_(MemoryDc::compatibleWith()) {
    if (!dc_) throw Exception("Out of system resources");
}

TBitmap::TBitmap(int width, int height) : TBitmap() {
    setSize(width, height);
}

void TBitmap::setSize(int width, int height) {
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    if (width == 0 || height == 0) {
        selection_.reset();
        bitmap_.reset();
        bits_ = nullptr;
        width_ = width;
        height_ = height;
        return;
    }
    // Widened to 64 bits before multiplying: 30000 x 20000 needs 2,400,000,000 bytes, which would
    // overflow an int but here compares as too large.
    if (std::int64_t{width} * 4 * height > kMaxBytes) throw Exception("Out of system resources");

    std::uint8_t* freshBits = nullptr;
    BitmapHandle fresh = createTopDownDib(width, height, freshBits);
    selection_.reset();
    Selection selected(dc_.get(), fresh.get());
    if (!selected) {
        // bitmap_ still owns the old DIB, and bits_ and the size are untouched, so selecting it
        // again restores the previous state.
        if (bitmap_) selection_ = Selection(dc_.get(), bitmap_.get());
        throw Exception("Out of system resources");
    }
    selection_ = std::move(selected);
    bitmap_ = std::move(fresh);  // the old DIB is no longer selected anywhere
    bits_ = freshBits;
    width_ = width;
    height_ = height;
}

std::uint8_t* TBitmap::bits() {
    if (bits_) GdiFlush();
    return bits_;
}

std::uint8_t* TBitmap::row(int i) {
    assert(bits_ && i >= 0 && i < height_);
    GdiFlush();
    // At width 10 the stride is 40 bytes, so row 3 starts at byte 120; 32-bit pixels need no
    // padding between rows.
    return bits_ + static_cast<std::ptrdiff_t>(i) * stride();
}

}  // namespace ocutwin
