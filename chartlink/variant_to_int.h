// The platform's variant cast to a 4-byte integer (VariantChangeType): floating-point values
// round to nearest with ties to even. Failures are variant errors, not automation errors.
#pragma once

#include <ole2.h>

#include <cstdint>

namespace ocutwin {

// EVariantOverflowError outside the 32-bit range, EVariantTypeCastError for anything else
// that does not convert (null, text that is no number, an object without a value).
std::int32_t variantToInt32(const VARIANT& value);

}  // namespace ocutwin
