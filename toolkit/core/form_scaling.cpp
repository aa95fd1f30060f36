/*
 * Scales pixel measures by a ratio of integers, with one rounding routine beneath both font
 * heights and FormScale.
 */
#include "form_scaling.h"

namespace ocutwin {

std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Half the divisor is added away from zero because division truncates: -11 * 120 / 96 becomes
    // (-1320 - 48) / 96, which is -14. This needs the positive divisor ensured above.
    const std::int64_t half = divisor / 2;
    const std::int64_t result =
        product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > 2147483647LL || result < -2147483647LL) return -1;
    return static_cast<std::int32_t>(result);
}

std::int32_t scaleFontHeight(std::int32_t height, std::int32_t screenPpi, std::int32_t designPpi) {
    if (screenPpi == designPpi || designPpi == 0) return height;
    return mulDiv(height, screenPpi, designPpi);
}

}  // namespace ocutwin
