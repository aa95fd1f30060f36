// Written by hand: the C library's parsers also take tabs, octal and (wide variants) full-width
// digits, none of which the shift box should accept.
#include "str_to_int.h"

#include <cstddef>

#include "error_text.h"
#include "exceptions.h"
#include "int32_bits.h"

namespace ocutwin {
namespace {

[[noreturn]] void refuse(const std::string& text) {
    throw EConvertError(conversionErrorMessage(text));
}

int decimalDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t StrToInt(const std::string& utf8Text) {
    const std::string& s = utf8Text;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;

    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i == s.size()) refuse(s);

    // Unsigned accumulation with the bound checked before each step: no overflow on the way.
    std::uint32_t value = 0;
    if (hex) {
        for (; i < s.size(); ++i) {
            const int d = hexDigit(s[i]);
            if (d < 0 || value > 0x0FFFFFFFu) refuse(s);
            value = value << 4 | static_cast<std::uint32_t>(d);
        }
        if (negative) value = 0u - value;
    } else {
        const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
        for (; i < s.size(); ++i) {
            const int d = decimalDigit(s[i]);
            if (d < 0) refuse(s);
            const auto digit = static_cast<std::uint32_t>(d);
            if (value > (limit - digit) / 10) refuse(s);
            value = value * 10 + digit;
        }
        if (negative) value = 0u - value;
    }
    return asInt32(value);
}

}  // namespace ocutwin
