// The vector kernels of the anaglyph mix, each in its own file built for its instruction set.
// Only anaglyph_mix.cpp calls them, and only after it has checked the CPU.
//
// Why blocks are safe in place: every source byte of destination pixel j lies at or right of
// pixel j (blue/green at j + halfWidth - 1, red at j + shift, both >= j for halfWidth >= 1 and
// shift >= 0), so nothing a block reads has been written by an earlier block. Inside a block
// the sources may overlap the destination (small shift, small halfWidth), so a block loads all
// three inputs (cyan source, red source, its own fourth bytes) before its one store.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ocutwin::mix_detail {

void mixRowsSse2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset);
void mixRowsAvx2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset);

namespace {

// Pixels [from, to) of one row, one byte at a time: the row ends and the byte kernel. Internal
// linkage on purpose: each kernel file compiles its own copy with its own instruction set.
inline void mixPixelsScalar(std::uint8_t* row, std::int32_t from, std::int32_t to,
                            std::int32_t cyanOffset, std::int32_t redOffset) {
    for (std::int32_t j = from; j < to; ++j) {
        std::uint8_t* const dst = row + std::ptrdiff_t{4} * j;
        dst[0] = dst[cyanOffset];
        dst[1] = dst[cyanOffset + 1];
        dst[2] = dst[2 + redOffset];
    }
}

}  // namespace

}  // namespace ocutwin::mix_detail
