/*
 * Checks StrToInt with two tables: texts it must turn into a 32-bit value, and texts it must
 * refuse with an EConvertError whose message quotes them unchanged. Together they fix the grammar:
 * leading spaces, at most one sign, then decimal digits or hexadecimal digits after $ or 0x, with
 * nothing behind the number.
 */
#include "str_to_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "exceptions.h"

namespace ocutwin {
namespace {

struct Accepted {
    std::string text;
    std::int32_t value;
};

// The case as a failure names it.
void PrintTo(const Accepted& a, std::ostream* os) {
    *os << '"' << a.text << '"';
}

class StrToIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value) << "text: [" << GetParam().text << "]";
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Decimal text must fit the signed range, while hexadecimal may fill all 32 bits and is read as
// two's complement, so $FFFFFFFF is -1. The minus applies after that: -$FFFFFFFF gives 1, and
// -$80000000 wraps back to kMin. Leading zeros do not count towards the size.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntAccepts,
    ::testing::Values(Accepted{"30", 30}, Accepted{"0", 0}, Accepted{"-0", 0}, Accepted{"+7", 7},
                      Accepted{"-12", -12}, Accepted{"   42", 42}, Accepted{" -5", -5},
                      Accepted{"007", 7},  // leading zeros are not octal
                      Accepted{"010", 10}, Accepted{"2147483647", kMax},
                      Accepted{"-2147483648", kMin}, Accepted{"00000000002147483647", kMax},
                      Accepted{"$1E", 30}, Accepted{"$1e", 30}, Accepted{"0x1E", 30},
                      Accepted{"0X1e", 30}, Accepted{"-$1E", -30}, Accepted{"+$1E", 30},
                      Accepted{"-0x1E", -30}, Accepted{"  $ff", 255}, Accepted{"$0", 0},
                      Accepted{"$7FFFFFFF", kMax}, Accepted{"$80000000", kMin},
                      Accepted{"$FFFFFFFF", -1}, Accepted{"-$FFFFFFFF", 1},
                      Accepted{"-$80000000", kMin}, Accepted{"$000000001", 1},
                      Accepted{"0x00000000FFFFFFFF", -1}));

class StrToIntRefuses : public ::testing::TestWithParam<std::string> {};

TEST_P(StrToIntRefuses, RaisesTheConversionErrorNamingTheText) {
    const std::string& text = GetParam();
    try {
        const std::int32_t value = StrToInt(text);
        ADD_FAILURE() << "[" << text << "] gave " << value;
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'" + text + "' は整数ではありません");
    }
}

// Only spaces may lead, so a tab is refused, as is a space behind the sign or the number. The
// explicit length 2 keeps the zero byte in the string; without it the text would be a plain, valid
// 1. The last literal is split because the hex escape would otherwise swallow the digit 1 that
// follows it.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntRefuses,
                         ::testing::Values("", " ", "   ", "abc", "30 ", "30x", " 30 ", "\t30",
                                           "30\t", "3 0", "+", "-", "+-1", "--1", "- 1", "1.5",
                                           "1e3", "2147483648", "-2147483649", "99999999999",
                                           "4294967295", "$", "0x", "0X", "-$", "$ 1", "$1G",
                                           "0x1g", "$100000000", "0x100000000", "x1E", "$-1",
                                           "0x-1", "１２", "3O", std::string("1\0", 2),
                                           "\xc2\xa0"
                                           "1"));

}  // namespace
}  // namespace ocutwin
