// Geometry and mix over random frame sizes and shifts: a shift the range check lets through
// must keep every read inside its row (AddressSanitizer watches the poisoned guards around each
// row) and every kernel must give the byte reference's result, in place and into another
// surface; a refused shift must really be out of range.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "anaglyph_mix.h"
#include "exceptions.h"
#include "fuzz_check.h"
#include "guarded_frame.h"
#include "mix_geometry.h"
#include "reference_mix.h"

namespace {

using ocutwin::MixKernel;
using ocutwin::fuzz::require;
using ocutwin::testing::GuardedFrame;

bool accepted(std::int32_t shift, std::int32_t width, std::int32_t halfWidth) {
    try {
        ocutwin::requireShiftInRange(shift, width, halfWidth);
        return true;
    } catch (const ocutwin::Exception&) {
        return false;
    }
}

void checkKernel(MixKernel kernel, const GuardedFrame& expected, std::int32_t width,
                 std::int32_t height, const ocutwin::MixGeometry& g, std::uint32_t seed,
                 std::int32_t misalign) {
    GuardedFrame actual(width, height, seed, misalign);
    ocutwin::mixAnaglyphRowsWith(kernel, actual.rows(), height, g.HalfWidth, g.CyanOffset,
                                 g.RedOffset);
    require(actual.guardsIntact(), "nothing written outside the rows");
    require(actual.pixels() == expected.pixels(), "kernel equals the byte reference");

    // Into a surface of its own: the reference's left half there, the frame left as captured.
    GuardedFrame source(width, height, seed, misalign);
    const std::vector<std::uint8_t> captured = source.pixels();
    GuardedFrame into(g.HalfWidth, height, seed ^ 0x5A5A5A5Au, (misalign + 5) % 8);
    ocutwin::mixAnaglyphRowsIntoWith(kernel, source.rows(), height, g.HalfWidth, g.CyanOffset,
                                     g.RedOffset, height > 0 ? into.rows()[0] : nullptr,
                                     into.stride());
    require(source.guardsIntact() && into.guardsIntact(), "nothing written outside the surfaces");
    require(source.pixels() == captured, "the frame mixed elsewhere is only read");
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t b = 0; b < 4 * g.HalfWidth; ++b) {
            require(into.pixel(row, 0)[b] == expected.pixel(row, 0)[b],
                    "mixed elsewhere equals the reference's left half");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::int32_t width = in.ConsumeIntegralInRange<std::int32_t>(0, 700);
    const std::int32_t height = in.ConsumeIntegralInRange<std::int32_t>(0, 4);
    const std::int32_t misalign = in.ConsumeIntegralInRange<std::int32_t>(0, 7);
    const std::uint32_t seed = in.ConsumeIntegral<std::uint32_t>();
    // Mostly near the valid range, where the off-by-one faults live; sometimes anything.
    const std::int32_t shift =
        in.ConsumeBool() ? in.ConsumeIntegral<std::int32_t>()
                         : in.ConsumeIntegralInRange<std::int32_t>(-3, width - width / 2 + 3);

    const ocutwin::MixGeometry g = ocutwin::PrepareGeometry(width, shift);
    require(g.HalfWidth == width / 2, "half width");
    const bool inRange = g.HalfWidth == 0 || (shift >= 0 && shift <= width - g.HalfWidth);
    require(accepted(shift, width, g.HalfWidth) == inRange,
            "range check refuses exactly the "
            "shifts that read outside the row");
    if (!inRange) return 0;

    GuardedFrame expected(width, height, seed, misalign);
    ocutwin::testing::referenceMix(expected.rows(), height, g.HalfWidth, g.CyanOffset, g.RedOffset);
    require(expected.guardsIntact(), "the reference stays inside the rows");
    for (const MixKernel kernel : {MixKernel::Bytes, MixKernel::Sse2, MixKernel::Avx2}) {
        if (ocutwin::mixKernelAvailable(kernel)) {
            checkKernel(kernel, expected, width, height, g, seed, misalign);
        }
    }
    GuardedFrame dispatched(width, height, seed, misalign);
    ocutwin::mixAnaglyphRows(dispatched.rows(), height, g.HalfWidth, g.CyanOffset, g.RedOffset);
    require(dispatched.pixels() == expected.pixels(), "dispatched mix equals the reference");
    return 0;
}
