// AVX2 kernel: eight pixels a vector, each a byte blend of three loads (its own fourth bytes,
// the red source, the cyan source); no shuffle needed. Kept free of vector spills, also with the
// eight registers of 32-bit code: 64-bit Windows GCC does not align the stack for them.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include "anaglyph_mix_kernels.h"

namespace ocutwin::mix_detail {

namespace {

struct Masks {
    __m256i red;
    __m256i blueGreen;
};

// Pixels [0, 8) of src into dst: all three loads happen before the store, so a source that lies in
// the same eight pixels (small shift, small halfWidth) is read as captured.
inline void mixVector(const std::uint8_t* src, std::uint8_t* dst, std::int32_t cyanOffset,
                      std::int32_t redOffset, const Masks& masks) {
    const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i red = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + redOffset));
    const __m256i cyan = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + cyanOffset));
    const __m256i mixed =
        _mm256_blendv_epi8(_mm256_blendv_epi8(own, red, masks.red), cyan, masks.blueGreen);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), mixed);
}

}  // namespace

void mixRowsAvx2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset, std::uint8_t* into,
                 std::ptrdiff_t intoStride) {
    const Masks masks{_mm256_set1_epi32(0x00FF0000), _mm256_set1_epi32(0x0000FFFF)};
    for (std::int32_t i = 0; i < height; ++i) {
        std::uint8_t* const row = rows[i];
        std::uint8_t* const out = mixedRow(row, i, into, intoStride);
        // The hardware prefetcher loses both streams at every row start: fetch the next row's
        // two streams (left half, cyan source) one row ahead, a cache line each per step.
        const std::uint8_t* const next = i + 1 < height ? rows[i + 1] : row;
        std::int32_t j = 0;
        for (; j <= halfWidth - 16; j += 16) {
            const std::ptrdiff_t at = std::ptrdiff_t{4} * j;
            _mm_prefetch(reinterpret_cast<const char*>(next + at), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(next + at + cyanOffset), _MM_HINT_T0);
            mixVector(row + at, out + at, cyanOffset, redOffset, masks);
            mixVector(row + at + 32, out + at + 32, cyanOffset, redOffset, masks);
        }
        if (j <= halfWidth - 8) {
            mixVector(row + std::ptrdiff_t{4} * j, out + std::ptrdiff_t{4} * j, cyanOffset,
                      redOffset, masks);
            j += 8;
        }
        mixPixelsScalar(row, out, j, halfWidth, cyanOffset, redOffset);
    }
    _mm256_zeroupper();
}

}  // namespace ocutwin::mix_detail

#endif
