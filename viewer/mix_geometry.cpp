/*
 * Turns a capture width and a shift into the byte offsets the mix reads with, and separately
 * rejects a shift that would carry red reads past the row.
 */
#include "mix_geometry.h"

#include <string>

#include "exceptions.h"
#include "int32_bits.h"

namespace ocutwin {
namespace {

// The low 32 bits as a signed value, as 32-bit arithmetic would have left them.
std::int32_t low32(std::int64_t value) {
    return asInt32(static_cast<std::uint32_t>(value));
}

}  // namespace

MixGeometry PrepareGeometry(std::int32_t captureWidth, std::int32_t shift) {
    MixGeometry g;
    g.HalfWidth = captureWidth / 2;
    g.CyanOffset = low32(std::int64_t{g.HalfWidth} * 4 - 4);
    g.RedOffset = low32(std::int64_t{shift} * 4);
    return g;
}

void requireShiftInRange(std::int32_t shift, std::int32_t captureWidth, std::int32_t halfWidth) {
    if (halfWidth <= 0) return;
    // Width 801 with half 400 gives 401: the last destination pixel, 399, then reads red from
    // pixel 800, the row's last.
    const std::int32_t highest = captureWidth - halfWidth;
    if (shift >= 0 && shift <= highest) return;
    throw Exception("Shift " + std::to_string(shift) + " is out of range 0.." +
                    std::to_string(highest) + " for a " + std::to_string(captureWidth) +
                    "-pixel-wide window");
}

}  // namespace ocutwin
