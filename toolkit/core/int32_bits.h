// A 32-bit pattern read as a signed value, in two's complement ($FFFFFFFF is -1, $80000000 the
// lowest value). Spelled out: before C++20 the plain conversion of a pattern above the signed
// range is implementation-defined.
#pragma once

#include <cstdint>

namespace ocutwin {

constexpr std::int32_t asInt32(std::uint32_t bits) noexcept {
    if (bits <= 0x7FFFFFFFu) return static_cast<std::int32_t>(bits);
    return -static_cast<std::int32_t>(~bits) - 1;
}

}  // namespace ocutwin
