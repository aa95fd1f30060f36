// The shift box's conversion on arbitrary bytes: only EConvertError may escape, and plain
// decimal or hexadecimal text must give what 64-bit arithmetic says it should.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "exceptions.h"
#include "fuzz_check.h"
#include "str_to_int.h"

namespace {

using ocutwin::fuzz::require;

std::optional<std::int32_t> parse(const std::string& text) {
    try {
        return ocutwin::StrToInt(text);
    } catch (const ocutwin::EConvertError&) {
        return std::nullopt;
    }
}

int digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What the text means when it has the plain shape: spaces, an optional sign, "$" / "0x" / "0X"
// or nothing, then at least one digit. Empty optional when the shape is different; otherwise
// whether the value fits and the 32-bit result. Computed in 64 bits with a saturating digit
// loop, a different route from the parser's bounded 32-bit one.
struct Expected {
    bool fits;
    std::int32_t value;
};

std::optional<Expected> plainMeaning(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == s.size()) return std::nullopt;
    const std::int64_t cap = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i], hex);
        if (d < 0) return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + d;
        if (magnitude > cap) magnitude = cap;
    }
    if (hex) {
        if (magnitude > 0xFFFFFFFFll) return Expected{false, 0};
        const auto bits = static_cast<std::uint32_t>(negative ? -magnitude : magnitude);
        const std::int64_t wrapped = bits <= 0x7FFFFFFFu ? bits : std::int64_t{bits} - (1ll << 32);
        return Expected{true, static_cast<std::int32_t>(wrapped)};
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return Expected{false, 0};
    return Expected{true, static_cast<std::int32_t>(value)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> parsed = parse(text);
    if (const std::optional<Expected> expected = plainMeaning(text)) {
        require(parsed.has_value() == expected->fits, "plain text accepted exactly when it fits");
        require(!parsed || *parsed == expected->value, "plain text gives its value");
    } else {
        require(!parsed, "text of any other shape is refused");
    }
    if (parsed) {
        const std::optional<std::int32_t> again = parse(std::to_string(*parsed));
        require(again && *again == *parsed, "the decimal spelling of a result reads back");
    }
    return 0;
}
