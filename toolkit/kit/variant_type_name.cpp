/*
 * Turns a variant's type code into text by looking its base type up in one fixed table. Both
 * public functions share that lookup and fall back to the number when the table has no entry. Only
 * the readable form splits off the array and by-reference flags and puts them into words.
 */
#include "variant_type_name.h"

#include <cstdio>

namespace ocutwin {
namespace {

struct TypeNames {
    VARTYPE vt;
    const char* constant;
    const char* readable;
};

constexpr TypeNames kTypes[] = {
    {VT_EMPTY, "VT_EMPTY", "Empty"},
    {VT_NULL, "VT_NULL", "Null"},
    {VT_I2, "VT_I2", "Smallint"},
    {VT_I4, "VT_I4", "Integer"},
    {VT_R4, "VT_R4", "Single"},
    {VT_R8, "VT_R8", "Double"},
    {VT_CY, "VT_CY", "Currency"},
    {VT_DATE, "VT_DATE", "Date"},
    {VT_BSTR, "VT_BSTR", "String"},
    {VT_DISPATCH, "VT_DISPATCH", "Dispatch"},
    {VT_ERROR, "VT_ERROR", "Error"},
    {VT_BOOL, "VT_BOOL", "Boolean"},
    {VT_VARIANT, "VT_VARIANT", "Variant"},
    {VT_UNKNOWN, "VT_UNKNOWN", "Unknown"},
    {VT_DECIMAL, "VT_DECIMAL", "Decimal"},
    {VT_I1, "VT_I1", "ShortInt"},
    {VT_UI1, "VT_UI1", "Byte"},
    {VT_UI2, "VT_UI2", "Word"},
    {VT_UI4, "VT_UI4", "LongWord"},
    {VT_I8, "VT_I8", "Int64"},
    {VT_UI8, "VT_UI8", "UInt64"},
    {VT_INT, "VT_INT", "Int"},
    {VT_UINT, "VT_UINT", "UInt"},
    {VT_RECORD, "VT_RECORD", "Record"},
};

const TypeNames* find(VARTYPE base) {
    for (const TypeNames& t : kTypes) {
        if (t.vt == base) return &t;
    }
    return nullptr;
}

}  // namespace

std::string variantTypeName(VARTYPE vt) {
    // Without the mask a flagged type would miss the table: 0x2005 becomes 5, which is VT_R8.
    const VARTYPE base = vt & VT_TYPEMASK;
    std::string name;
    if (const TypeNames* t = find(base)) {
        name = t->readable;
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(base));
        name = text;
    }
    if (vt & VT_ARRAY) name = "Array of " + name;
    // Added last, so an array of variants with both flags reads "Array of Variant by reference".
    if (vt & VT_BYREF) name += " by reference";
    return name;
}

std::string variantTypeConstant(VARTYPE base) {
    // The flags are not masked here: 0x2005 finds no entry and gives "VT_8197".
    const TypeNames* t = find(base);
    return t ? t->constant : "VT_" + std::to_string(base);
}

}  // namespace ocutwin
