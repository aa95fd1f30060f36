// AVX2 kernel: eight pixels a block, the same three-load byte blend as the SSE2 one. Kept free
// of spills: 64-bit Windows GCC does not align the stack for 32-byte spills.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include "anaglyph_mix_kernels.h"

namespace ocutwin::mix_detail {

void mixRowsAvx2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset) {
    constexpr std::int32_t block = 8;
    const __m256i blueGreenMask = _mm256_set1_epi32(0x0000FFFF);
    const __m256i redMask = _mm256_set1_epi32(0x00FF0000);
    const __m256i fourthMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (std::int32_t i = 0; i < height; ++i) {
        std::uint8_t* const row = rows[i];
        std::int32_t j = 0;
        for (; j <= halfWidth - block; j += block) {
            std::uint8_t* const dst = row + std::ptrdiff_t{4} * j;
            const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
            const __m256i cyan =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + cyanOffset));
            const __m256i red =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + redOffset));
            const __m256i mixed =
                _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(cyan, blueGreenMask),
                                                _mm256_and_si256(red, redMask)),
                                _mm256_and_si256(own, fourthMask));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), mixed);
        }
        mixPixelsScalar(row, j, halfWidth, cyanOffset, redOffset);
    }
    _mm256_zeroupper();
}

}  // namespace ocutwin::mix_detail

#endif
