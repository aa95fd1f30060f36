// The shift box's conversion on arbitrary bytes: only EConvertError may escape, text is accepted
// exactly when an independent model of the grammar accepts it, and then gives the model's value.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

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

// The accepted shape as a transition table over character classes, read independently of the
// parser's sequential code so that the two cannot share a mistake in the grammar:
//   spaces* [+-]? ( "$" hexdigit+ | "0" ("x"|"X") hexdigit+ | digit+ )
enum Class { Space, Sign, Dollar, Zero, LetterX, Digit, HexLetter, Other, ClassCount };
enum State { Lead, Signed, HexPrefix, LoneZero, Decimal, Hex, Reject, StateCount };

Class classOf(char c) {
    if (c == ' ') return Space;
    if (c == '+' || c == '-') return Sign;
    if (c == '$') return Dollar;
    if (c == '0') return Zero;
    if (c == 'x' || c == 'X') return LetterX;
    if (c >= '1' && c <= '9') return Digit;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return HexLetter;
    return Other;
}

// clang-format off
constexpr State kNext[StateCount][ClassCount] = {
    //             Space   Sign    Dollar     Zero      LetterX    Digit    HexLetter Other
    /* Lead */     {Lead,   Signed, HexPrefix, LoneZero, Reject,    Decimal, Reject,   Reject},
    /* Signed */   {Reject, Reject, HexPrefix, LoneZero, Reject,    Decimal, Reject,   Reject},
    /* HexPrefix */{Reject, Reject, Reject,    Hex,      Reject,    Hex,     Hex,      Reject},
    /* LoneZero */ {Reject, Reject, Reject,    Decimal,  HexPrefix, Decimal, Reject,   Reject},
    /* Decimal */  {Reject, Reject, Reject,    Decimal,  Reject,    Decimal, Reject,   Reject},
    /* Hex */      {Reject, Reject, Reject,    Hex,      Reject,    Hex,     Hex,      Reject},
    /* Reject */   {Reject, Reject, Reject,    Reject,   Reject,    Reject,  Reject,   Reject},
};
// clang-format on

// What the text means: empty when it has another shape; otherwise whether the value fits and
// the 32-bit result. The digits are valued by std::from_chars in 64 bits.
struct Expected {
    bool fits;
    std::int32_t value;
};

std::optional<Expected> modelMeaning(const std::string& s) {
    State state = Lead;
    bool negative = false;
    std::size_t digitsFrom = 0;
    for (std::size_t i = 0; i < s.size() && state != Reject; ++i) {
        const State next = kNext[state][classOf(s[i])];
        if (state == Lead && next == Signed) negative = s[i] == '-';
        // The digits start after the last space, sign or radix prefix.
        if (next == Lead || next == Signed || next == HexPrefix) digitsFrom = i + 1;
        state = next;
    }
    if (state != LoneZero && state != Decimal && state != Hex) return std::nullopt;

    const bool hex = state == Hex;
    std::uint64_t magnitude = 0;
    const char* first = s.data() + digitsFrom;
    const char* last = s.data() + s.size();
    const auto [end, error] = std::from_chars(first, last, magnitude, hex ? 16 : 10);
    require(end == last && (error == std::errc{} || error == std::errc::result_out_of_range),
            "the model's digit span is all digits");
    if (error == std::errc::result_out_of_range) return Expected{false, 0};

    if (hex) {
        if (magnitude > 0xFFFFFFFFull) return Expected{false, 0};
        // Hexadecimal text names a bit pattern; a sign negates it modulo 2^32.
        const std::uint32_t bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
        return Expected{true,
                        static_cast<std::int32_t>(static_cast<std::int64_t>(bits) -
                                                  (bits >> 31 ? (std::int64_t{1} << 32) : 0))};
    }
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    if (magnitude > static_cast<std::uint64_t>(limit)) return Expected{false, 0};
    const auto value = static_cast<std::int64_t>(magnitude);
    return Expected{true, static_cast<std::int32_t>(negative ? -value : value)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> parsed = parse(text);
    if (const std::optional<Expected> expected = modelMeaning(text)) {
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
