// Late-bound calls into the spreadsheet's automation objects. Every member name is looked up on
// every call (no cache of dispatch ids); every call blocks until the server answers. Failing
// HRESULTs raise EOleSysError with the system's text for the code, never the server's own
// description.
#pragma once

#include <cstdint>
#include <string>

#include "ole_variant.h"

namespace ocutwin {

class ChartLink {
  public:
    // The object registered as active for the class name (CLSIDFromProgID, GetActiveObject,
    // QueryInterface for IDispatch); the first step that fails raises and ends the attach.
    static OleVariant attach(const std::string& className);

    // Property get without arguments, and with one integer as the only positional argument.
    static OleVariant get(const OleVariant& object, const std::string& name);
    static OleVariant get(const OleVariant& object, const std::string& name, std::int32_t index);

    // Property put of an integer.
    static void put(const OleVariant& object, const std::string& name, std::int32_t value);

    // See variantToInt32.
    static std::int32_t toInt32(const OleVariant& value);
};

}  // namespace ocutwin
