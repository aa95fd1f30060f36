/*
 * Checks PrepareGeometry and requireShiftInRange against tables of window width and shift. The
 * first table fixes the half width and the two offsets, including cases where the arithmetic
 * overflows. The second passes the half width that PrepareGeometry returns on to the range check,
 * so the two functions are tested as a pair. A last test fixes the wording of the refusal.
 */
#include "mix_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "exceptions.h"

namespace ocutwin {
namespace {

struct GeometryCase {
    std::int32_t width, shift;
    std::int32_t halfWidth, cyanOffset, redOffset;
};

// The case as a failure names it.
void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << "width " << c.width << ", shift " << c.shift;
}

class PrepareGeometryCases : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PrepareGeometryCases, SetsHalfWidthAndBothOffsets) {
    const GeometryCase& c = GetParam();
    const MixGeometry g = PrepareGeometry(c.width, c.shift);
    EXPECT_EQ(g.HalfWidth, c.halfWidth);
    EXPECT_EQ(g.CyanOffset, c.cyanOffset);
    EXPECT_EQ(g.RedOffset, c.redOffset);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Expected values follow from halfWidth = width / 2, cyanOffset = halfWidth * 4 - 4 and redOffset
// = shift * 4. Width 101 gives 50 and 196, the odd column being dropped. A half width of 0 gives
// -4, and width kMax gives 0x3FFFFFFF * 4, which wraps to -4, and then -8.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepareGeometryCases,
    ::testing::Values(GeometryCase{640, 30, 320, 1276, 120}, GeometryCase{8, 1, 4, 12, 4},
                      GeometryCase{101, 0, 50, 196, 0}, GeometryCase{1, 30, 0, -4, 120},
                      GeometryCase{0, 0, 0, -4, 0}, GeometryCase{641, -3, 320, 1276, -12},
                      // Products that leave 32 bits wrap as the 32-bit arithmetic would.
                      GeometryCase{1, 0x40000000, 0, -4, 0}, GeometryCase{1, kMax, 0, -4, -4},
                      GeometryCase{kMax, 0, 0x3FFFFFFF, -8, 0}));

struct RangeCase {
    std::int32_t width, shift;
    bool accepted;
};

// The case as a failure names it.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << "width " << c.width << ", shift " << c.shift;
}

class ShiftRangeCases : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ShiftRangeCases, AcceptsExactlyWhereTheMixReadsInsideTheRow) {
    const RangeCase& c = GetParam();
    const std::int32_t halfWidth = PrepareGeometry(c.width, c.shift).HalfWidth;
    if (c.accepted) {
        EXPECT_NO_THROW(requireShiftInRange(c.shift, c.width, halfWidth));
    } else {
        EXPECT_THROW(requireShiftInRange(c.shift, c.width, halfWidth), Exception);
    }
}

// The largest accepted shift is width - halfWidth, so an odd width allows one more: 641 - 320 =
// 321. The last mixed pixel, 319, then reads column 319 + 321 = 640, the end of the row.
INSTANTIATE_TEST_SUITE_P(
    Table, ShiftRangeCases,
    ::testing::Values(RangeCase{640, 0, true}, RangeCase{640, 30, true}, RangeCase{640, 320, true},
                      RangeCase{640, 321, false}, RangeCase{640, -1, false},
                      RangeCase{641, 321, true}, RangeCase{641, 322, false}, RangeCase{2, 1, true},
                      RangeCase{2, 2, false}, RangeCase{3, 2, true}, RangeCase{3, 3, false},
                      // Nothing is read when a row has no destination pixel.
                      RangeCase{1, 30, true}, RangeCase{1, -30, true}, RangeCase{0, kMax, true},
                      RangeCase{640, std::numeric_limits<std::int32_t>::min(), false},
                      RangeCase{640, kMax, false}));

// EXPECT_THROW in the table test looks only at the type, so the text is compared here. Both ends
// of the range it names are themselves accepted shifts.
TEST(ShiftRange, RefusalNamesTheValidRangeAndTheWidth) {
    try {
        requireShiftInRange(500, 640, 320);
        FAIL() << "500 accepted for a 640-pixel-wide window";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Shift 500 is out of range 0..320 for a 640-pixel-wide window");
    }
}

}  // namespace
}  // namespace ocutwin
