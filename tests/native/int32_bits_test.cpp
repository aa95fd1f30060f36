// The one reading of a 32-bit pattern as a signed value.
#include "int32_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ocutwin {
namespace {

struct BitsCase {
    std::uint32_t bits;
    std::int32_t value;
};

TEST(AsInt32, ReadsThePatternInTwosComplement) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // From 0x80000000 up the value is the pattern less 2^32: 0x80020009 is 2147614729, and taking
    // away 4294967296 leaves -2147352567. The cases around 0x7FFFFFFF and 0x80000000 hold both
    // sides of the jump from kMax to kMin.
    for (const BitsCase& c :
         {BitsCase{0u, 0}, BitsCase{1u, 1}, BitsCase{0x7FFFFFFFu, kMax},
          BitsCase{0x80000000u, kMin}, BitsCase{0x80000001u, kMin + 1}, BitsCase{0xFFFFFFFEu, -2},
          BitsCase{0xFFFFFFFFu, -1}, BitsCase{0x80020009u, -2147352567}}) {
        EXPECT_EQ(asInt32(c.bits), c.value) << std::hex << c.bits;
    }
}

}  // namespace
}  // namespace ocutwin
