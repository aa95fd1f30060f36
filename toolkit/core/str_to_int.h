// The toolkit's string-to-integer conversion, as the shift box uses it.
#pragma once

#include <cstdint>
#include <string>

namespace ocutwin {

// Leading spaces, an optional sign, then decimal digits within the 32-bit signed range, or a
// hexadecimal number after "$", "0x" or "0X". Anything else (empty text, a trailing blank, a
// character after the number, a value out of range) raises EConvertError.
//
// Hexadecimal digits are a 32-bit pattern: up to $FFFFFFFF is accepted and reinterpreted as
// signed ($FFFFFFFF is -1, $80000000 is the lowest value), as the classic toolkit does, so a
// value written as a bit pattern comes back as that pattern. A sign in front negates the
// pattern in 32-bit arithmetic ("-$1E" is -30). "$" or "0x" without a digit is an error.
std::int32_t StrToInt(const std::string& utf8Text);

}  // namespace ocutwin
