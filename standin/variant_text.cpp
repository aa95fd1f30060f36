#include "variant_text.h"

#include <oleauto.h>

#include <cstdio>
#include <cstdlib>

#include "text_convert.h"
#include "variant_value.h"

namespace standin {

namespace {

std::string typeName(VARTYPE base) {
    switch (base) {
        case VT_EMPTY:
            return "VT_EMPTY";
        case VT_NULL:
            return "VT_NULL";
        case VT_I1:
            return "VT_I1";
        case VT_I2:
            return "VT_I2";
        case VT_I4:
            return "VT_I4";
        case VT_I8:
            return "VT_I8";
        case VT_INT:
            return "VT_INT";
        case VT_UI1:
            return "VT_UI1";
        case VT_UI2:
            return "VT_UI2";
        case VT_UI4:
            return "VT_UI4";
        case VT_UI8:
            return "VT_UI8";
        case VT_UINT:
            return "VT_UINT";
        case VT_R4:
            return "VT_R4";
        case VT_R8:
            return "VT_R8";
        case VT_CY:
            return "VT_CY";
        case VT_DATE:
            return "VT_DATE";
        case VT_BSTR:
            return "VT_BSTR";
        case VT_DISPATCH:
            return "VT_DISPATCH";
        case VT_ERROR:
            return "VT_ERROR";
        case VT_BOOL:
            return "VT_BOOL";
        case VT_VARIANT:
            return "VT_VARIANT";
        case VT_UNKNOWN:
            return "VT_UNKNOWN";
        case VT_DECIMAL:
            return "VT_DECIMAL";
        default:
            return "VT_" + std::to_string(base);
    }
}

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
            return std::to_string(V_BOOL(&v));
        case VT_R8:
            return formatReal(V_R8(&v));
        case VT_R4:
            return formatReal(V_R4(&v));
        case VT_ERROR:
            return formatHresult(V_ERROR(&v));
        case VT_BSTR:
            return V_BSTR(&v) ? toUtf8({V_BSTR(&v), SysStringLen(V_BSTR(&v))}) : std::string();
        default: {
            Variant text;
            if (FAILED(VariantChangeTypeEx(text.get(), const_cast<VARIANT*>(&v), LOCALE_INVARIANT,
                                           0, VT_BSTR))) {
                return "?";
            }
            return toUtf8({V_BSTR(text.get()), SysStringLen(V_BSTR(text.get()))});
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
    out += typeName(base);
    if (vt & VT_ARRAY) return out;
    std::string value;
    if (vt & VT_BYREF) {
        Variant direct;
        if (base == VT_VARIANT) {
            return V_VARIANTREF(&v) ? out + ":" + describeVariant(*V_VARIANTREF(&v)) : out;
        }
        if (FAILED(VariantCopyInd(direct.get(), const_cast<VARIANT*>(&v)))) return out + ":?";
        value = valueText(*direct.get());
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
