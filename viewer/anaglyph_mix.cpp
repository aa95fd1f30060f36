#include "anaglyph_mix.h"

namespace ocutwin {

namespace {

void mixBytes(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
              std::int32_t cyanOffset, std::int32_t redOffset) {
    for (std::int32_t i = 0; i < height; ++i) {
        std::uint8_t* const p = rows[i];
        for (std::int32_t j = 0; j < halfWidth; ++j) {
            std::uint8_t* const dst = p + 4 * j;
            dst[0] = dst[cyanOffset];
            dst[1] = dst[cyanOffset + 1];
            dst[2] = dst[2 + redOffset];
        }
    }
}

}  // namespace

void mixAnaglyphRows(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                     std::int32_t cyanOffset, std::int32_t redOffset) {
    mixBytes(rows, height, halfWidth, cyanOffset, redOffset);
}

bool mixKernelAvailable(MixKernel kernel) {
    return kernel == MixKernel::Bytes;
}

MixKernel dispatchedMixKernel() {
    return MixKernel::Bytes;
}

const char* mixKernelName(MixKernel kernel) {
    switch (kernel) {
        case MixKernel::Bytes:
            return "bytes";
        case MixKernel::Sse2:
            return "sse2";
        case MixKernel::Avx2:
            return "avx2";
    }
    return "?";
}

void mixAnaglyphRowsWith(MixKernel, std::uint8_t* const* rows, std::int32_t height,
                         std::int32_t halfWidth, std::int32_t cyanOffset, std::int32_t redOffset) {
    mixBytes(rows, height, halfWidth, cyanOffset, redOffset);
}

}  // namespace ocutwin
