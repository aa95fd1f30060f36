// The red/cyan mix of a captured frame's left half, in place or into another surface.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ocutwin {

// Overwrites the left halfWidth pixels of each row (4 bytes a pixel: blue, green, red, fourth)
// with blue/green taken from byte offset cyanOffset + 4j and red from byte 4j + 2 + redOffset.
// The fourth byte and the right half are left alone. The caller keeps every read inside the
// row: cyanOffset == 4 * halfWidth - 4 and 0 <= redOffset / 4 <= width - halfWidth.
void mixAnaglyphRows(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                     std::int32_t cyanOffset, std::int32_t redOffset);

// The same mix written elsewhere, the rows only read: the halfWidth mixed pixels of row i go to
// into + i * intoStride, all four bytes of each (the fourth is the captured one), so that they
// equal the left half mixAnaglyphRows leaves. `into` must not overlap the rows.
void mixAnaglyphRowsInto(std::uint8_t* const* rows, std::int32_t height, std::int32_t halfWidth,
                         std::int32_t cyanOffset, std::int32_t redOffset, std::uint8_t* into,
                         std::ptrdiff_t intoStride);

// The kernels behind mixAnaglyphRows, for the tests and the benchmarks.
enum class MixKernel { Bytes, Sse2, Avx2 };

// True when the kernel is compiled in and this CPU can run it.
bool mixKernelAvailable(MixKernel kernel);

// The kernel mixAnaglyphRows uses on this CPU.
MixKernel dispatchedMixKernel();

const char* mixKernelName(MixKernel kernel);

// Runs one kernel directly; it must be available.
void mixAnaglyphRowsWith(MixKernel kernel, std::uint8_t* const* rows, std::int32_t height,
                         std::int32_t halfWidth, std::int32_t cyanOffset, std::int32_t redOffset);
void mixAnaglyphRowsIntoWith(MixKernel kernel, std::uint8_t* const* rows, std::int32_t height,
                             std::int32_t halfWidth, std::int32_t cyanOffset,
                             std::int32_t redOffset, std::uint8_t* into, std::ptrdiff_t intoStride);

}  // namespace ocutwin
