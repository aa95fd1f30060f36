/*
 * Checks TBitmap against GDI itself, in both directions: pixels set through the canvas are read
 * back from memory, and bytes written to memory are copied out through the canvas. The remaining
 * tests follow the two handles it owns, the DIB and the memory DC it is selected into, through
 * resizing, failure and destruction. They keep plain copies of the handles and ask GDI what those
 * still name, so a leaked object shows up as well as a wrong pixel.
 */
#include "bitmap.h"

#include "exceptions.h"
#include "gdi_test_support.h"

#include <gtest/gtest.h>

namespace ocutwin::test {
namespace {

// Row addresses must follow the picture top-down whichever way the DIB lies in memory: what
// GDI draws at (x, y) through the canvas shows at row(y) + 4x, and nowhere else.
TEST(BitmapTest, CanvasPixelLandsAtItsRowAndColumn) {
    struct Case {
        int width, height, x, y;
    };
    // The off-centre points catch a flipped picture: with 5 rows, a pixel set at (3, 0) would turn
    // up in row 4 if the rows ran bottom-up.
    const Case cases[] = {{1, 1, 0, 0}, {7, 5, 0, 0}, {7, 5, 6, 4}, {7, 5, 3, 0}, {64, 33, 2, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        TBitmap bitmap(c.width, c.height);
        ASSERT_EQ(bitmap.width(), c.width);
        ASSERT_EQ(bitmap.height(), c.height);
        // At four bytes a pixel a row is always a multiple of four bytes long, so there is no
        // padding: 7 pixels take 28 bytes.
        ASSERT_EQ(bitmap.stride(), 4 * c.width);
        SetPixelV(bitmap.canvasHandle(), c.x, c.y, RGB(0x12, 0x34, 0x56));
        for (int y = 0; y < c.height; ++y) {
            const std::uint8_t* row = bitmap.row(y);
            ASSERT_EQ(row, bitmap.bits() + y * bitmap.stride());
            for (int x = 0; x < c.width; ++x) {
                // RGB(0x12, 0x34, 0x56) has red 0x12, but the bytes in memory run blue, green,
                // red. The black expected elsewhere also requires a new bitmap to start zeroed.
                const Bgr expected = x == c.x && y == c.y ? Bgr{0x56, 0x34, 0x12} : Bgr{0, 0, 0};
                ASSERT_EQ(pixelAt(row, x), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

// The other direction: bytes written through row() are what the canvas hands to BitBlt.
TEST(BitmapTest, RowWritesReachTheCanvas) {
    TBitmap source(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Bgr p = patternPixel(x, y);
            // The fourth byte of the pixel is left as it was; only the three colours are compared.
            std::uint8_t* px = source.row(y) + 4 * x;
            px[0] = p.blue;
            px[1] = p.green;
            px[2] = p.red;
        }
    }
    TBitmap target(5, 4);
    ASSERT_TRUE(BitBlt(target.canvasHandle(), 0, 0, 5, 4, source.canvasHandle(), 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(target.row(y), x), patternPixel(x, y));
    }
    // The last pixel is read from the source as a COLORREF, which checks the channel order without
    // going through the copy.
    EXPECT_EQ(GetPixel(source.canvasHandle(), 4, 3),
              RGB(patternPixel(4, 3).red, patternPixel(4, 3).green, patternPixel(4, 3).blue));
}

TEST(BitmapTest, EmptySizesHaveNoPixelsButAUsableCanvas) {
    struct Case {
        int width, height, expectWidth, expectHeight;
    };
    // A negative width counts as 0 while the other dimension is kept, so -3x5 reports 0x5.
    const Case cases[] = {{0, 0, 0, 0}, {640, 0, 640, 0}, {0, 480, 0, 480}, {-3, 5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        TBitmap bitmap(c.width, c.height);
        EXPECT_TRUE(bitmap.empty());
        EXPECT_EQ(bitmap.bits(), nullptr);
        EXPECT_EQ(bitmap.handle(), nullptr);
        EXPECT_EQ(bitmap.width(), c.expectWidth);
        EXPECT_EQ(bitmap.height(), c.expectHeight);
        // Code that only needs a DC, for instance to measure text, can use the canvas even when
        // there is no DIB.
        ASSERT_NE(bitmap.canvasHandle(), nullptr);
        EXPECT_EQ(GetObjectType(bitmap.canvasHandle()), static_cast<DWORD>(OBJ_MEMDC));
    }
}

// A resize gives a new DIB selected into the same canvas, and the old one is really gone (a
// DIB deleted while still selected would survive as a leak).
TEST(BitmapTest, ResizeReplacesTheDibAndDeletesTheOldOne) {
    TBitmap bitmap(10, 10);
    const HDC canvas = bitmap.canvasHandle();
    const HBITMAP first = bitmap.handle();
    ASSERT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(GetCurrentObject(canvas, OBJ_BITMAP), first);

    bitmap.setSize(30, 20);
    const HBITMAP second = bitmap.handle();
    EXPECT_EQ(bitmap.canvasHandle(), canvas);
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(first), 0u) << "the old DIB was not deleted";
    EXPECT_EQ(GetCurrentObject(canvas, OBJ_BITMAP), second);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(second, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 30);
    EXPECT_EQ(info.bmHeight, 20);
    EXPECT_EQ(info.bmBitsPixel, 32);

    // Shrinking to nothing must delete the DIB too, which requires the canvas to let go of it
    // first.
    bitmap.setSize(0, 0);
    EXPECT_EQ(GetObjectType(second), 0u);
    EXPECT_NE(GetCurrentObject(canvas, OBJ_BITMAP), second);
}

TEST(BitmapTest, DestructionFreesTheDibAndTheCanvas) {
    // The raw handles are copied out of the scope because the bitmap that owned them is gone when
    // they are checked.
    HDC canvas = nullptr;
    HBITMAP dib = nullptr;
    {
        TBitmap bitmap(16, 16);
        canvas = bitmap.canvasHandle();
        dib = bitmap.handle();
        ASSERT_NE(GetObjectType(canvas), 0u);
        ASSERT_NE(GetObjectType(dib), 0u);
    }
    EXPECT_EQ(GetObjectType(dib), 0u);
    EXPECT_EQ(GetObjectType(canvas), 0u);
}

TEST(BitmapTest, ImpossibleSizeThrowsAndKeepsTheBitmap) {
    TBitmap bitmap(4, 3);
    const HBITMAP before = bitmap.handle();
    // At four bytes a pixel this asks for 40,000,000,000 bytes. The old DIB, the size and the
    // selection must stay untouched when that fails, so the new DIB has to exist before the old
    // one is given up.
    EXPECT_THROW(bitmap.setSize(100000, 100000), Exception);
    EXPECT_EQ(bitmap.handle(), before);
    EXPECT_EQ(bitmap.width(), 4);
    EXPECT_EQ(bitmap.height(), 3);
    EXPECT_EQ(GetCurrentObject(bitmap.canvasHandle(), OBJ_BITMAP), before);
}

}  // namespace
}  // namespace ocutwin::test
