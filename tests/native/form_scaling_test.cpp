#include "form_scaling.h"

#include <gtest/gtest.h>

#include <climits>

namespace ocutwin {
namespace {

struct MulDivCase {
    std::int32_t number, numerator, denominator, expected;
};

// The case as a failure names it.
void PrintTo(const MulDivCase& c, std::ostream* os) {
    *os << c.number << " * " << c.numerator << " / " << c.denominator;
}

class MulDivRounding : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivRounding, AsTheSystemRounds) {
    const MulDivCase& c = GetParam();
    EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.expected);
}

// A row reads number, numerator, denominator, expected: 89 * 16 / 12 is 118.67, so 119. The result
// -1 marks a failure, here a zero denominator or a quotient outside -INT_MAX to INT_MAX, which is
// why INT_MIN fails even at 1 / 1.
INSTANTIATE_TEST_SUITE_P(
    Table, MulDivRounding,
    testing::Values(MulDivCase{89, 16, 12, 119},  // 118.67
                    MulDivCase{33, 15, 12, 41},   // 41.25
                    MulDivCase{6, 15, 12, 8},     // 7.5: halves go away from zero
                    MulDivCase{-6, 15, 12, -8},   // -7.5
                    MulDivCase{6, -15, 12, -8}, MulDivCase{6, 15, -12, -8},
                    MulDivCase{-6, -15, -12, -8}, MulDivCase{-12, 144, 96, -18},
                    MulDivCase{-12, 120, 96, -15}, MulDivCase{-13, 120, 96, -16},  // -16.25
                    MulDivCase{0, 5, 7, 0}, MulDivCase{7, 0, 3, 0},
                    MulDivCase{1, 1, 0, -1},                         // no divisor
                    MulDivCase{INT_MAX, 2, 1, -1},                   // overflow
                    MulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // 64-bit product
                    MulDivCase{INT_MIN, 1, 1, -1},                   // below -INT_MAX
                    MulDivCase{-INT_MAX, 1, 1, -INT_MAX}));

TEST(FontHeight, FollowsTheScreenOnlyWhenTheDensitiesDiffer) {
    EXPECT_EQ(scaleFontHeight(-12, 96, 96), -12);
    EXPECT_EQ(scaleFontHeight(-12, 120, 96), -15);
    EXPECT_EQ(scaleFontHeight(-12, 144, 96), -18);
    EXPECT_EQ(scaleFontHeight(-12, 72, 96), -9);
    EXPECT_EQ(scaleFontHeight(-13, 120, 96), -16);
}

TEST(FormScale, ScalesByMeasuredOverDesigned) {
    const FormScale same(12, 12);
    EXPECT_FALSE(same.scales());
    EXPECT_EQ(same(89), 89);
    const FormScale larger(15, 12);
    EXPECT_TRUE(larger.scales());
    EXPECT_EQ(larger(89), 111);  // 111.25
    EXPECT_EQ(larger(272), 340);
    EXPECT_EQ(larger(3), 4);  // 3.75
    EXPECT_EQ(larger(0), 0);
    const FormScale smaller(11, 12);
    EXPECT_EQ(smaller(36), 33);
    EXPECT_EQ(smaller(6), 6);  // 5.5 rounds up
    // A design without a text height cannot be scaled.
    EXPECT_FALSE(FormScale(13, 0).scales());
    // mulDiv answers -1 for a zero denominator, so the length has to come back unchanged rather
    // than as that -1.
    EXPECT_EQ(FormScale(13, 0)(50), 50);
}

}  // namespace
}  // namespace ocutwin
