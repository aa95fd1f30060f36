// Where the mix reads from, fixed at every capture set-up.
#pragma once

#include <cstdint>

namespace ocutwin {

struct MixGeometry {
    std::int32_t HalfWidth = 0;   // destination pixels a row
    std::int32_t CyanOffset = 0;  // bytes from a row's start to its first green/blue source
    std::int32_t RedOffset = 0;   // bytes from a destination red byte to its source
};

// HalfWidth = width / 2 (toward zero), CyanOffset = HalfWidth * 4 - 4, RedOffset = shift * 4.
// The products wrap in 32 bits rather than overflow: a shift that would overflow is refused by
// requireShiftInRange wherever the mix reads, and is never used where it does not.
MixGeometry PrepareGeometry(std::int32_t captureWidth, std::int32_t shift);

// The red source of the last destination pixel stays inside its row only for
// 0 <= shift <= captureWidth - halfWidth. Throws Exception naming that range otherwise; a
// frame with halfWidth 0 mixes nothing, so then any shift passes.
void requireShiftInRange(std::int32_t shift, std::int32_t captureWidth, std::int32_t halfWidth);

}  // namespace ocutwin
