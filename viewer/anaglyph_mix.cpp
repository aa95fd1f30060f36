// Picks the mix kernel once by what the CPU can run: the 32-bit product must still run on a
// CPU without AVX2 (or without SSE2), so the vector kernels live in files of their own built
// with their own instruction sets and are only called after this check.
#include "anaglyph_mix.h"

#include <cstdint>
#include <initializer_list>

#if defined(_MSC_VER)
#include <immintrin.h>
#include <intrin.h>
#elif defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "anaglyph_mix_kernels.h"

namespace ocutwin {

namespace {

// From cpuid and xgetbv themselves, so that every compiler gets the same answer (MSVC and
// clang-cl have no __builtin_cpu_supports).
struct CpuFeatures {
    // Both start false and stay so in a build that has no cpuid branch, so pickKernel then ends at
    // Bytes.
    bool sse2 = false;
    bool avx2 = false;
};

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
void cpuid(unsigned leaf, unsigned subleaf, unsigned regs[4]) {
    int r[4];
    __cpuidex(r, static_cast<int>(leaf), static_cast<int>(subleaf));
    // The intrinsic fills signed ints in the order eax, ebx, ecx, edx; readCpu shifts and masks
    // them as unsigned.
    for (int i = 0; i < 4; ++i) regs[i] = static_cast<unsigned>(r[i]);
}
std::uint64_t enabledStates() {
    return _xgetbv(0);
}
#define OCUTWIN_HAS_CPUID 1
#elif defined(__x86_64__) || defined(__i386__)
void cpuid(unsigned leaf, unsigned subleaf, unsigned regs[4]) {
    __cpuid_count(leaf, subleaf, regs[0], regs[1], regs[2], regs[3]);
}
std::uint64_t enabledStates() {
    unsigned lo = 0, hi = 0;
    // Register 0 (ecx) is XCR0, the mask of states the system has enabled, returned in edx:eax.
    // The instruction faults unless OSXSAVE is set, so readCpu tests that bit first.
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (std::uint64_t{hi} << 32) | lo;
}
#define OCUTWIN_HAS_CPUID 1
#endif

CpuFeatures readCpu() {
    CpuFeatures f;
#ifdef OCUTWIN_HAS_CPUID
    unsigned r[4] = {};  // eax, ebx, ecx, edx
    cpuid(0, 0, r);
    const unsigned maxLeaf = r[0];
    // Leaf 0 gives the highest leaf the CPU answers; asking for a higher one can return unrelated
    // data, so each later leaf is checked against it.
    if (maxLeaf < 1) return f;
    cpuid(1, 0, r);
    f.sse2 = (r[3] >> 26) & 1u;
    const bool osSavesState = (r[2] >> 27) & 1u;  // OSXSAVE: xgetbv may be used
    const bool avx = (r[2] >> 28) & 1u;
    // The system must save the XMM and YMM registers on a switch, or AVX state is lost.
    const bool ymmSaved = osSavesState && (enabledStates() & 0x6u) == 0x6u;
    // Bits 1 and 2 of XCR0 must both be set: a mask of 0x7 gives 0x6 and passes, while 0x3 (no
    // YMM) gives 0x2 and fails. AVX2 is then refused even if the CPU has it.
    if (maxLeaf >= 7 && avx && ymmSaved) {
        cpuid(7, 0, r);
        f.avx2 = (r[1] >> 5) & 1u;
    }
#endif
    return f;
}

bool cpuRuns(MixKernel kernel) {
    // Read on the first call only; the language makes this initialisation thread-safe, and later
    // calls reuse the answer.
    static const CpuFeatures cpu = readCpu();
    switch (kernel) {
        case MixKernel::Bytes:
            return true;
        case MixKernel::Sse2:
            return cpu.sse2;
        case MixKernel::Avx2:
            return cpu.avx2;
    }
    // A value that matches no case counts as not runnable.
    return false;
}

MixKernel pickKernel() {
    // Widest first, so the order of this list is the preference: a CPU with both gets Avx2. Bytes
    // needs no check, so there is always a result.
    for (const MixKernel kernel : {MixKernel::Avx2, MixKernel::Sse2}) {
        if (mixKernelAvailable(kernel)) return kernel;
    }
    return MixKernel::Bytes;
}

// Mixes each row whole, from pixel 0 up to halfWidth. mixedRow chooses where row i is written from
// the source row, into and intoStride.
void mixBytes(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
              std::int32_t cyanOffset, std::int32_t redOffset, std::uint8_t* into,
              std::ptrdiff_t intoStride) {
    for (std::int32_t i = 0; i < height; ++i) {
        mix_detail::mixPixelsScalar(rows[i], mix_detail::mixedRow(rows[i], i, into, intoStride), 0,
                                    halfWidth, cyanOffset, redOffset);
    }
}

void mixWith(MixKernel kernel, std::uint8_t* const* rows, std::int32_t height,
             std::int32_t halfWidth, std::int32_t cyanOffset, std::int32_t redOffset,
             std::uint8_t* into, std::ptrdiff_t intoStride) {
    // No check of the CPU happens here: calling a vector kernel the CPU cannot run would stop the
    // program with an illegal instruction. A kernel without a case in this build takes the byte
    // path.
    switch (kernel) {
#if defined(__x86_64__) || defined(__i386__)
        case MixKernel::Avx2:
            mix_detail::mixRowsAvx2(rows, height, halfWidth, cyanOffset, redOffset, into,
                                    intoStride);
            return;
        case MixKernel::Sse2:
            mix_detail::mixRowsSse2(rows, height, halfWidth, cyanOffset, redOffset, into,
                                    intoStride);
            return;
#endif
        default:
            mixBytes(rows, height, halfWidth, cyanOffset, redOffset, into, intoStride);
            return;
    }
}

}  // namespace

bool mixKernelAvailable(MixKernel kernel) {
    return cpuRuns(kernel);
}

// Chosen once per process, so the callers without a kernel argument all use the same one and pay
// for the detection only on the first call.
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

// The caller must have asked mixKernelAvailable about this kernel first. The null into and zero
// stride mean that no separate destination is given.
void mixAnaglyphRowsWith(MixKernel kernel, std::uint8_t* const* rows, std::int32_t height,
                         std::int32_t halfWidth, std::int32_t cyanOffset, std::int32_t redOffset) {
    mixWith(kernel, rows, height, halfWidth, cyanOffset, redOffset, nullptr, 0);
}

void mixAnaglyphRows(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                     std::int32_t cyanOffset, std::int32_t redOffset) {
    mixAnaglyphRowsWith(dispatchedMixKernel(), rows, height, halfWidth, cyanOffset, redOffset);
}

void mixAnaglyphRowsIntoWith(MixKernel kernel, std::uint8_t* const* rows, std::int32_t height,
                             std::int32_t halfWidth, std::int32_t cyanOffset,
                             std::int32_t redOffset, std::uint8_t* into,
                             std::ptrdiff_t intoStride) {
    mixWith(kernel, rows, height, halfWidth, cyanOffset, redOffset, into, intoStride);
}

// Same mixing as mixAnaglyphRows but with a destination buffer; the kernel comes from
// dispatchedMixKernel, so the caller has no availability check to make.
void mixAnaglyphRowsInto(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                         std::int32_t cyanOffset, std::int32_t redOffset, std::uint8_t* into,
                         std::ptrdiff_t intoStride) {
    mixAnaglyphRowsIntoWith(dispatchedMixKernel(), rows, height, halfWidth, cyanOffset, redOffset,
                            into, intoStride);
}

}  // namespace ocutwin
