// SSE2 kernel: four pixels a block, a byte blend of three loads, no shuffle needed.
#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include "anaglyph_mix_kernels.h"

namespace ocutwin::mix_detail {

void mixRowsSse2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset) {
    constexpr std::int32_t block = 4;
    const __m128i blueGreenMask = _mm_set1_epi32(0x0000FFFF);
    const __m128i redMask = _mm_set1_epi32(0x00FF0000);
    const __m128i fourthMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (std::int32_t i = 0; i < height; ++i) {
        std::uint8_t* const row = rows[i];
        std::int32_t j = 0;
        for (; j <= halfWidth - block; j += block) {
            std::uint8_t* const dst = row + std::ptrdiff_t{4} * j;
            const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
            const __m128i cyan =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + cyanOffset));
            const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + redOffset));
            const __m128i mixed = _mm_or_si128(
                _mm_or_si128(_mm_and_si128(cyan, blueGreenMask), _mm_and_si128(red, redMask)),
                _mm_and_si128(own, fourthMask));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), mixed);
        }
        mixPixelsScalar(row, j, halfWidth, cyanOffset, redOffset);
    }
}

}  // namespace ocutwin::mix_detail

#endif
