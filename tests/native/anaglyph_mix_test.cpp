#include "anaglyph_mix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "guarded_frame.h"
#include "reference_mix.h"

namespace ocutwin {

// The kernel as a failure names it (beside MixKernel, where GoogleTest looks for it).
void PrintTo(MixKernel kernel, std::ostream* os) {
    *os << mixKernelName(kernel);
}

namespace {

using testing::GuardedFrame;
using testing::referenceMix;

struct Geometry {
    std::int32_t halfWidth;
    std::int32_t cyanOffset;
    std::int32_t redOffset;
};

Geometry geometryFor(std::int32_t width, std::int32_t shift) {
    const std::int32_t halfWidth = width / 2;
    return {halfWidth, halfWidth * 4 - 4, shift * 4};
}

// Mixes two copies of the same frame, one with the kernel and one with the byte reference, and
// reports the first difference (or a guard that changed) as a failure.
::testing::AssertionResult matchesReference(MixKernel kernel, std::int32_t width,
                                            std::int32_t height, std::int32_t shift,
                                            std::uint32_t seed, std::int32_t misalign) {
    GuardedFrame expected(width, height, seed, misalign);
    GuardedFrame actual(width, height, seed, misalign);
    const Geometry g = geometryFor(width, shift);
    referenceMix(expected.rows(), height, g.halfWidth, g.cyanOffset, g.redOffset);
    mixAnaglyphRowsWith(kernel, actual.rows(), height, g.halfWidth, g.cyanOffset, g.redOffset);
    const auto where = [&] {
        return " (width " + std::to_string(width) + ", height " + std::to_string(height) +
               ", shift " + std::to_string(shift) + ", misalign " + std::to_string(misalign) + ")";
    };
    if (!actual.guardsIntact()) return ::testing::AssertionFailure() << "guard written" << where();
    const std::vector<std::uint8_t> want = expected.pixels();
    const std::vector<std::uint8_t> got = actual.pixels();
    for (std::size_t k = 0; k < want.size(); ++k) {
        if (want[k] != got[k]) {
            const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(width);
            return ::testing::AssertionFailure()
                   << "row " << k / rowBytes << " pixel " << k % rowBytes / 4 << " byte " << k % 4
                   << ": " << int{got[k]} << " instead of " << int{want[k]} << where();
        }
    }
    return ::testing::AssertionSuccess();
}

// Mixes a frame into a surface of its own (half the width, another alignment) with the kernel,
// and the same frame in place with the byte reference: the surface must hold the reference's
// left half, all four bytes, and the frame must be left as captured.
::testing::AssertionResult intoMatchesReference(MixKernel kernel, std::int32_t width,
                                                std::int32_t height, std::int32_t shift,
                                                std::uint32_t seed, std::int32_t misalign) {
    GuardedFrame expected(width, height, seed, misalign);
    GuardedFrame source(width, height, seed, misalign);
    const Geometry g = geometryFor(width, shift);
    GuardedFrame into(g.halfWidth, height, seed + 1, (misalign + 3) % 8);
    const std::vector<std::uint8_t> captured = source.pixels();
    referenceMix(expected.rows(), height, g.halfWidth, g.cyanOffset, g.redOffset);
    mixAnaglyphRowsIntoWith(kernel, source.rows(), height, g.halfWidth, g.cyanOffset, g.redOffset,
                            height > 0 ? into.rows()[0] : nullptr, into.stride());
    const std::string where = " (width " + std::to_string(width) + ", height " +
                              std::to_string(height) + ", shift " + std::to_string(shift) +
                              ", misalign " + std::to_string(misalign) + ")";
    if (!source.guardsIntact() || !into.guardsIntact()) {
        return ::testing::AssertionFailure() << "guard written" << where;
    }
    if (source.pixels() != captured)
        return ::testing::AssertionFailure() << "source written" << where;
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t j = 0; j < g.halfWidth; ++j) {
            for (int b = 0; b < 4; ++b) {
                const std::uint8_t want = expected.pixel(row, j)[b];
                const std::uint8_t got = into.pixel(row, j)[b];
                if (want != got) {
                    return ::testing::AssertionFailure()
                           << "row " << row << " pixel " << j << " byte " << b << ": " << int{got}
                           << " instead of " << int{want} << where;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class MixKernelTest : public ::testing::TestWithParam<MixKernel> {
  protected:
    void SetUp() override {
        if (!mixKernelAvailable(GetParam())) GTEST_SKIP() << "this CPU cannot run it";
    }
};

// Small frames hit every way a block can overlap its own sources: halfWidth below the block
// size, shifts 0, 1, 2 that read inside the block being written, the largest shift that reads
// the row's last pixel, and rows shorter than a block.
TEST_P(MixKernelTest, EqualsByteReferenceForEverySmallFrameAndShift) {
    std::uint32_t seed = 1;
    for (std::int32_t width = 0; width <= 70; ++width) {
        for (std::int32_t height = 0; height <= 3; ++height) {
            const std::int32_t maxShift = width - width / 2;
            for (std::int32_t shift = 0; shift <= maxShift; ++shift) {
                ASSERT_TRUE(matchesReference(GetParam(), width, height, shift, ++seed,
                                             (width + shift) % 8));
            }
        }
    }
}

TEST_P(MixKernelTest, EqualsByteReferenceOnEveryRowAlignment) {
    for (std::int32_t misalign = 0; misalign < 8; ++misalign) {
        for (const std::int32_t shift : {0, 1, 7, 8, 9, 30, 51}) {
            ASSERT_TRUE(matchesReference(GetParam(), 101, 2, shift, 77 + misalign, misalign));
        }
    }
}

TEST_P(MixKernelTest, EqualsByteReferenceOnRandomLargeFrames) {
    std::mt19937 random(20240607);
    for (int round = 0; round < 150; ++round) {
        const std::int32_t width = std::uniform_int_distribution<std::int32_t>(71, 2600)(random);
        const std::int32_t height = std::uniform_int_distribution<std::int32_t>(1, 4)(random);
        const std::int32_t maxShift = width - width / 2;
        std::int32_t shift = std::uniform_int_distribution<std::int32_t>(0, maxShift)(random);
        if (round % 5 == 0) shift = maxShift;
        if (round % 5 == 1) shift = 0;
        ASSERT_TRUE(matchesReference(GetParam(), width, height, shift, random(),
                                     static_cast<std::int32_t>(random() % 8)));
    }
}

// Into the preview's surface: the same left half, for the shapes and alignments above.
TEST_P(MixKernelTest, IntoAnotherSurfaceEqualsTheLeftHalfOfTheInPlaceMix) {
    std::uint32_t seed = 1;
    for (std::int32_t width = 0; width <= 70; ++width) {
        for (std::int32_t height = 0; height <= 3; ++height) {
            const std::int32_t maxShift = width - width / 2;
            for (std::int32_t shift = 0; shift <= maxShift; ++shift) {
                ASSERT_TRUE(intoMatchesReference(GetParam(), width, height, shift, ++seed,
                                                 (width + shift) % 8));
            }
        }
    }
    std::mt19937 random(20261225);
    for (int round = 0; round < 100; ++round) {
        const std::int32_t width = std::uniform_int_distribution<std::int32_t>(71, 2600)(random);
        const std::int32_t maxShift = width - width / 2;
        const std::int32_t shift =
            round % 4 == 0 ? maxShift
                           : std::uniform_int_distribution<std::int32_t>(0, maxShift)(random);
        ASSERT_TRUE(intoMatchesReference(GetParam(), width, 3, shift, random(),
                                         static_cast<std::int32_t>(random() % 8)));
    }
}

// Independent of the byte order of the loop: each destination pixel j takes blue and green of
// captured pixel j + halfWidth - 1, red of captured pixel j + shift and keeps its own fourth
// byte; columns from halfWidth on keep their captured values.
TEST_P(MixKernelTest, MixesEachPixelFromItsCapturedSources) {
    struct Case {
        std::int32_t width;
        std::int32_t shift;
    };
    for (const Case c : {Case{8, 1}, Case{101, 0}, Case{101, 51}, Case{1, 30}, Case{2, 1},
                         Case{3, 2}, Case{40, 20}, Case{1920, 30}}) {
        GuardedFrame captured(c.width, 2, 99);
        GuardedFrame frame(c.width, 2, 99);
        const Geometry g = geometryFor(c.width, c.shift);
        mixAnaglyphRowsWith(GetParam(), frame.rows(), 2, g.halfWidth, g.cyanOffset, g.redOffset);
        for (std::int32_t row = 0; row < 2; ++row) {
            for (std::int32_t j = 0; j < c.width; ++j) {
                const std::uint8_t* got = frame.pixel(row, j);
                const bool mixed = j < g.halfWidth;
                const std::uint8_t* cyan = captured.pixel(row, mixed ? j + g.halfWidth - 1 : j);
                const std::uint8_t* red = captured.pixel(row, mixed ? j + c.shift : j);
                const std::uint8_t* own = captured.pixel(row, j);
                ASSERT_EQ(got[0], cyan[0]) << "width " << c.width << " pixel " << j;
                ASSERT_EQ(got[1], cyan[1]) << "width " << c.width << " pixel " << j;
                ASSERT_EQ(got[2], red[2]) << "width " << c.width << " pixel " << j;
                ASSERT_EQ(got[3], own[3]) << "width " << c.width << " pixel " << j;
            }
        }
        EXPECT_TRUE(frame.guardsIntact());
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, MixKernelTest,
                         ::testing::Values(MixKernel::Bytes, MixKernel::Sse2, MixKernel::Avx2),
                         [](const ::testing::TestParamInfo<MixKernel>& info) {
                             return std::string(mixKernelName(info.param));
                         });

TEST(MixDispatch, UsesTheWidestKernelThisCpuRuns) {
    const MixKernel chosen = dispatchedMixKernel();
    EXPECT_TRUE(mixKernelAvailable(chosen));
    if (mixKernelAvailable(MixKernel::Avx2)) {
        EXPECT_EQ(chosen, MixKernel::Avx2);
    } else if (mixKernelAvailable(MixKernel::Sse2)) {
        EXPECT_EQ(chosen, MixKernel::Sse2);
    }
#if defined(__x86_64__)
    EXPECT_TRUE(mixKernelAvailable(MixKernel::Sse2)) << "every 64-bit x86 CPU has SSE2";
#endif
}

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// The check reads cpuid itself (compilers without this builtin need it); where the builtin
// exists, both must agree on this CPU and this system.
TEST(MixDispatch, TheCpuCheckAgreesWithTheCompilersOwn) {
    __builtin_cpu_init();
    EXPECT_EQ(mixKernelAvailable(MixKernel::Sse2), __builtin_cpu_supports("sse2") != 0);
    EXPECT_EQ(mixKernelAvailable(MixKernel::Avx2), __builtin_cpu_supports("avx2") != 0);
}
#endif

TEST(MixDispatch, DispatchedMixEqualsByteReference) {
    const std::int32_t width = 1283;
    const std::int32_t height = 5;
    GuardedFrame expected(width, height, 5);
    GuardedFrame actual(width, height, 5);
    const Geometry g = geometryFor(width, 30);
    referenceMix(expected.rows(), height, g.halfWidth, g.cyanOffset, g.redOffset);
    mixAnaglyphRows(actual.rows(), height, g.halfWidth, g.cyanOffset, g.redOffset);
    EXPECT_EQ(actual.pixels(), expected.pixels());
    EXPECT_TRUE(actual.guardsIntact());
}

}  // namespace
}  // namespace ocutwin
