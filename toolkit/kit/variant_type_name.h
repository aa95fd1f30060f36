// Names of variant types: a readable one for error messages, the constant's own for logs.
#pragma once

#include <wtypes.h>

#include <string>

namespace ocutwin {

// "Double", "Integer", "String", "Array of Variant", "Double by reference", ...; "0x0041" for a
// type without a name.
std::string variantTypeName(VARTYPE vt);

// "VT_R8", "VT_BSTR", ... for a base type (no VT_ARRAY or VT_BYREF bit); "VT_" and the decimal
// number for a type without a name.
std::string variantTypeConstant(VARTYPE base);

}  // namespace ocutwin
