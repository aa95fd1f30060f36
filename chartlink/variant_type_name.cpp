/*
 * Builds a type name from the parts of a VARTYPE: baseName names the type bits, and
 * variantTypeName adds words for the array and by-reference flags.
 */
#include "variant_type_name.h"

#include <cstdio>

namespace ocutwin {
namespace {

std::string baseName(VARTYPE base) {
    switch (base) {
        case VT_EMPTY:
            return "Empty";
        case VT_NULL:
            return "Null";
        case VT_I2:
            return "Smallint";
        case VT_I4:
            return "Integer";
        case VT_R4:
            return "Single";
        case VT_R8:
            return "Double";
        case VT_CY:
            return "Currency";
        case VT_DATE:
            return "Date";
        case VT_BSTR:
            return "String";
        case VT_DISPATCH:
            return "Dispatch";
        case VT_ERROR:
            return "Error";
        case VT_BOOL:
            return "Boolean";
        case VT_VARIANT:
            return "Variant";
        case VT_UNKNOWN:
            return "Unknown";
        case VT_DECIMAL:
            return "Decimal";
        case VT_I1:
            return "ShortInt";
        case VT_UI1:
            return "Byte";
        case VT_UI2:
            return "Word";
        case VT_UI4:
            return "LongWord";
        case VT_I8:
            return "Int64";
        case VT_UI8:
            return "UInt64";
        case VT_INT:
            return "Int";
        case VT_UINT:
            return "UInt";
        case VT_RECORD:
            return "Record";
        default: {
            char text[16];
            // Unlisted types appear as four hex digits: 24 gives 0x0018. The longest result fills
            // seven of the sixteen chars, terminator included.
            std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(base));
            return text;
        }
    }
}

}  // namespace

std::string variantTypeName(VARTYPE vt) {
    // The mask drops the flag bits, which would otherwise match no case. VT_BYREF | VT_ARRAY |
    // VT_VARIANT starts as Variant, becomes Array of Variant and ends as Array of Variant by
    // reference.
    std::string name = baseName(vt & VT_TYPEMASK);
    if (vt & VT_ARRAY) name = "Array of " + name;
    if (vt & VT_BYREF) name += " by reference";
    return name;
}

}  // namespace ocutwin
