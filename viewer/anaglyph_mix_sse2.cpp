// SSE2 kernel: four pixels a vector, each a byte blend of three loads (its own fourth bytes, the
// red source, the cyan source) with and/or, as SSE2 has no byte blend.
#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include "anaglyph_mix_kernels.h"

namespace ocutwin::mix_detail {

namespace {

struct Masks {
    __m128i blueGreen;
    __m128i red;
    __m128i fourth;
};

// Pixels [0, 4) of src into dst: all three loads happen before the store, so a source that lies in
// the same four pixels (small shift, small halfWidth) is read as captured.
inline void mixVector(const std::uint8_t* src, std::uint8_t* dst, std::int32_t cyanOffset,
                      std::int32_t redOffset, const Masks& masks) {
    const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + redOffset));
    const __m128i cyan = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + cyanOffset));
    const __m128i mixed = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(cyan, masks.blueGreen), _mm_and_si128(red, masks.red)),
        _mm_and_si128(own, masks.fourth));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), mixed);
}

}  // namespace

void mixRowsSse2(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                 std::int32_t cyanOffset, std::int32_t redOffset, std::uint8_t* into,
                 std::ptrdiff_t intoStride) {
    const Masks masks{_mm_set1_epi32(0x0000FFFF), _mm_set1_epi32(0x00FF0000),
                      _mm_set1_epi32(static_cast<int>(0xFF000000u))};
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
            for (std::ptrdiff_t k = 0; k < 64; k += 16) {
                mixVector(row + at + k, out + at + k, cyanOffset, redOffset, masks);
            }
        }
        for (; j <= halfWidth - 4; j += 4) {
            mixVector(row + std::ptrdiff_t{4} * j, out + std::ptrdiff_t{4} * j, cyanOffset,
                      redOffset, masks);
        }
        mixPixelsScalar(row, out, j, halfWidth, cyanOffset, redOffset);
    }
}

}  // namespace ocutwin::mix_detail

#endif
