// Picks the mix kernel once by what the CPU can run: the 32-bit product must still run on a
// CPU without AVX2 (or without SSE2), so the vector kernels live in files of their own built
// with their own instruction sets and are only called after this check.
#include "anaglyph_mix.h"

#include <initializer_list>

#include "anaglyph_mix_kernels.h"

namespace ocutwin {

namespace {

bool cpuRuns(MixKernel kernel) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    switch (kernel) {
        case MixKernel::Bytes:
            return true;
        case MixKernel::Sse2:
            return __builtin_cpu_supports("sse2");
        case MixKernel::Avx2:
            // Also false when the OS does not save the YMM registers.
            return __builtin_cpu_supports("avx2");
    }
    return false;
#else
    return kernel == MixKernel::Bytes;
#endif
}

MixKernel pickKernel() {
    for (const MixKernel kernel : {MixKernel::Avx2, MixKernel::Sse2}) {
        if (mixKernelAvailable(kernel)) return kernel;
    }
    return MixKernel::Bytes;
}

void mixBytes(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
              std::int32_t cyanOffset, std::int32_t redOffset) {
    for (std::int32_t i = 0; i < height; ++i) {
        mix_detail::mixPixelsScalar(rows[i], 0, halfWidth, cyanOffset, redOffset);
    }
}

}  // namespace

bool mixKernelAvailable(MixKernel kernel) {
    return cpuRuns(kernel);
}

MixKernel dispatchedMixKernel() {
    static const MixKernel chosen = pickKernel();
    return chosen;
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

void mixAnaglyphRowsWith(MixKernel kernel, std::uint8_t* const* rows, std::int32_t height,
                         std::int32_t halfWidth, std::int32_t cyanOffset, std::int32_t redOffset) {
    switch (kernel) {
#if defined(__x86_64__) || defined(__i386__)
        case MixKernel::Avx2:
            mix_detail::mixRowsAvx2(rows, height, halfWidth, cyanOffset, redOffset);
            return;
        case MixKernel::Sse2:
            mix_detail::mixRowsSse2(rows, height, halfWidth, cyanOffset, redOffset);
            return;
#endif
        default:
            mixBytes(rows, height, halfWidth, cyanOffset, redOffset);
            return;
    }
}

void mixAnaglyphRows(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                     std::int32_t cyanOffset, std::int32_t redOffset) {
    mixAnaglyphRowsWith(dispatchedMixKernel(), rows, height, halfWidth, cyanOffset, redOffset);
}

}  // namespace ocutwin
