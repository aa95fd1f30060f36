// The vector kernels of the anaglyph mix, each in its own file built for its instruction set.
// Only anaglyph_mix.cpp calls them, and only after it has checked the CPU.
//
// Why blocks are safe in place: every source byte of destination pixel j lies at or right of
// pixel j (blue/green at j + halfWidth - 1, red at j + shift, both >= j for halfWidth >= 1 and
// shift >= 0), so nothing a block reads has been written by an earlier block. Inside a block
// the sources may overlap the destination (small shift, small halfWidth), so a block loads all
// three inputs (cyan source, red source, its own fourth bytes) before its one store. Mixed
// elsewhere (into not null: row i goes to into + i * intoStride) the rows are only read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ocutwin::mix_detail {

void mixRowsSse2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset, std::uint8_t* into,
                 std::ptrdiff_t intoStride);
void mixRowsAvx2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset, std::uint8_t* into,
                 std::ptrdiff_t intoStride);

namespace {

// Where row i's mixed pixels go: the row itself, or row i of `into`.
inline std::uint8_t* mixedRow(std::uint8_t* row, std::int32_t i, std::uint8_t* into,
                              std::ptrdiff_t intoStride) {
    return into ? into + intoStride * i : row;
}

// Pixels [from, to) of one row read from src and written to dst (src itself in place), one byte
// at a time: the row ends and the byte kernel. Elsewhere the fourth byte is copied too. Internal
// linkage on purpose: each kernel file compiles its own copy with its own instruction set.
inline void mixPixelsScalar(const std::uint8_t* src, std::uint8_t* dst, std::int32_t from,
                            std::int32_t to, std::int32_t cyanOffset, std::int32_t redOffset) {
    const bool apart = src != dst;
    for (std::int32_t j = from; j < to; ++j) {
        const std::uint8_t* const s = src + std::ptrdiff_t{4} * j;
        std::uint8_t* const d = dst + std::ptrdiff_t{4} * j;
        d[0] = s[cyanOffset];
        d[1] = s[cyanOffset + 1];
        d[2] = s[2 + redOffset];
        if (apart) d[3] = s[3];
    }
}

}  // namespace

}  // namespace ocutwin::mix_detail
