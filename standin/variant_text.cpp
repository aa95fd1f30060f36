/*
 * Builds the log text of a variant: describeVariant writes the flags and the type name, then
 * appends what valueText makes of the value. References are resolved first, since valueText reads
 * the value straight from the variant; arrays stop at their type. Reals and error codes go through
 * the two public formatters.
 */
#include "variant_text.h"

#include <oleauto.h>

#include <cstdio>
#include <cstdlib>

#include "ole_variant.h"
#include "utf16.h"
#include "variant_type_name.h"

namespace standin {

namespace {

// The value of a variant that is neither by reference nor an array.
std::string valueText(const VARIANT& v) {
    switch (V_VT(&v)) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return {};
        case VT_I2:
            return std::to_string(V_I2(&v));
        case VT_I4:
            return std::to_string(V_I4(&v));
        case VT_INT:
            return std::to_string(V_INT(&v));
        case VT_BOOL:
            // VARIANT_TRUE is -1, so true appears as "-1".
            return std::to_string(V_BOOL(&v));
        case VT_R8:
            return formatReal(V_R8(&v));
        case VT_R4:
            return formatReal(V_R4(&v));
        case VT_ERROR:
            return formatHresult(V_ERROR(&v));
        case VT_BSTR:
            // SysStringLen gives the stored length, so embedded nulls do not cut the text; a null
            // BSTR counts as empty.
            return V_BSTR(&v) ? ocutwin::wideToUtf8({V_BSTR(&v), SysStringLen(V_BSTR(&v))})
                              : std::string();
        default: {
            ocutwin::OleVariant text;
            // The invariant locale keeps the text of dates and currency the same on every machine.
            if (FAILED(VariantChangeTypeEx(text.put(), const_cast<VARIANT*>(&v), LOCALE_INVARIANT,
                                           0, VT_BSTR))) {
                return "?";
            }
            const BSTR bstr = V_BSTR(&text.get());
            return ocutwin::wideToUtf8({bstr, SysStringLen(bstr)});
        }
    }
}

}  // namespace

std::string describeVariant(const VARIANT& v) {
    const VARTYPE vt = V_VT(&v);
    const VARTYPE base = vt & VT_TYPEMASK;
    std::string out;
    if (vt & VT_BYREF) out += "VT_BYREF|";
    if (vt & VT_ARRAY) out += "VT_ARRAY|";
    out += ocutwin::variantTypeConstant(base);
    if (vt & VT_ARRAY) return out;
    std::string value;
    if (vt & VT_BYREF) {
        ocutwin::OleVariant direct;
        if (base == VT_VARIANT) {
            // Recursion shows the inner type as well, as in VT_BYREF|VT_VARIANT:VT_I4:7; a null
            // reference leaves the type alone.
            return V_VARIANTREF(&v) ? out + ":" + describeVariant(*V_VARIANTREF(&v)) : out;
        }
        if (FAILED(VariantCopyInd(direct.put(), const_cast<VARIANT*>(&v)))) return out + ":?";
        value = valueText(direct.get());
    } else {
        value = valueText(v);
    }
    if (base == VT_EMPTY || base == VT_NULL || base == VT_DISPATCH || base == VT_UNKNOWN) {
        return out;
    }
    return out + ":" + value;
}

std::string formatReal(double value) {
    char text[40];
    // 17 digits identify any double, but fewer often do: 0.1 stops at 15, one third needs 16. NaN
    // equals nothing, so it runs through all three and keeps the last text.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::string formatHresult(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

}  // namespace standin
