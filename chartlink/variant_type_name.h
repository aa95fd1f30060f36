// Readable names of variant types, for error messages.
#pragma once

#include <ole2.h>

#include <string>

namespace ocutwin {

// "Double", "Integer", "String", "Array of Variant", "Double by reference", ...
std::string variantTypeName(VARTYPE vt);

}  // namespace ocutwin
