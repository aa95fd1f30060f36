// The two names of a variant type: the readable one in the automation errors, the constant's
// in the stand-in's call log.
#include <gtest/gtest.h>

#include "variant_type_name.h"

namespace {

using ocutwin::variantTypeConstant;
using ocutwin::variantTypeName;

// The base type gives the word, the array bit puts "Array of " before it and the reference bit
// puts " by reference" after it.
TEST(VariantTypeNameTest, ReadableNamesCarryTheArrayAndReferenceBits) {
    struct Case {
        VARTYPE vt;
        const char* name;
    };
    // VT_BYREF | VT_ARRAY | VT_I2 is 0x6002: both flags are taken off and the remaining 2 is named
    // Smallint. A base type without a name is printed as four hex digits, again without its flags,
    // so 0x27FF gives "Array of 0x07FF".
    const Case cases[] = {
        {VT_EMPTY, "Empty"},
        {VT_R8, "Double"},
        {VT_I4, "Integer"},
        {VT_BSTR, "String"},
        {VT_UI4, "LongWord"},
        {VT_RECORD, "Record"},
        {VT_ARRAY | VT_VARIANT, "Array of Variant"},
        {VT_BYREF | VT_R8, "Double by reference"},
        {VT_BYREF | VT_ARRAY | VT_I2, "Array of Smallint by reference"},
        {0x41, "0x0041"},
        {VT_ARRAY | 0x7FF, "Array of 0x07FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(variantTypeName(c.vt), c.name) << c.vt;
}

// Here a type without a constant is written in decimal, so 0x41 becomes VT_65.
TEST(VariantTypeNameTest, ConstantNamesAndTheNumberForOthers) {
    struct Case {
        VARTYPE vt;
        const char* name;
    };
    const Case cases[] = {
        {VT_EMPTY, "VT_EMPTY"},
        {VT_NULL, "VT_NULL"},
        {VT_R8, "VT_R8"},
        {VT_BSTR, "VT_BSTR"},
        {VT_DISPATCH, "VT_DISPATCH"},
        {VT_DECIMAL, "VT_DECIMAL"},
        {VT_UINT, "VT_UINT"},
        {0x41, "VT_65"},
    };
    for (const Case& c : cases) EXPECT_EQ(variantTypeConstant(c.vt), c.name) << c.vt;
}

}  // namespace
