/*
 * Pins the exact wording of three text functions: one cleans a system error text or falls back to
 * the code, one builds the message for text that is no integer, and one adds the closing dot for
 * display. The first two return messages without a final dot of their own, and the last test
 * chains conversion and display to show that the dot comes from the display step. The first and
 * third are driven by tables of named cases.
 */
#include "error_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ocutwin {
namespace {

struct SysCase {
    // Also becomes the suffix of the test's name, so it must be unique in the table and made of
    // ASCII letters and digits.
    const char* name;
    // Unsigned so that codes such as 0x80020009 fit without narrowing; the test casts to the
    // signed type for the call.
    std::uint32_t hr;
    std::string system;
    std::string expected;
};

// The case as a failure names it.
void PrintTo(const SysCase& c, std::ostream* os) {
    *os << c.name;
}

class OleSysErrorMessageTest : public testing::TestWithParam<SysCase> {};

TEST_P(OleSysErrorMessageTest, TrimsThenDropsOneFinalDot) {
    const SysCase& c = GetParam();
    EXPECT_EQ(oleSysErrorMessage(static_cast<std::int32_t>(c.hr), c.system), c.expected);
}

// Order matters: trailing blanks and control characters go first, then one dot, with no second
// trim, so "Done ." keeps its blank. The test for empty text comes last: ".\r\n" becomes "." and
// then "", which gives the code in eight upper-case hex digits.
INSTANTIATE_TEST_SUITE_P(
    Table, OleSysErrorMessageTest,
    testing::Values(SysCase{"SystemLineEnd", 0x80020009u, "Exception occurred.\r\n",
                            "Exception occurred"},
                    SysCase{"BlanksTabsAndControls", 0x80004005u,
                            "Unspecified error. \t\r\n\x01\x7f", "Unspecified error"},
                    SysCase{"OnlyOneDotGoes", 0x80004005u, "Wait...\r\n", "Wait.."},
                    SysCase{"DotBeforeBlankIsStillFinal", 0x80004005u, "Done .", "Done "},
                    SysCase{"NoDot", 0x80004005u, "No dot here", "No dot here"},
                    SysCase{"JapaneseFullStopStays", 0x80020009u, "例外が発生しました。\r\n",
                            "例外が発生しました。"},
                    SysCase{"InnerLinesKept", 0x80004005u, "line one.\r\nline two.\r\n",
                            "line one.\r\nline two"},
                    SysCase{"EmptyGivesCode", 0x800401E3u, "", "OLE エラー 800401E3"},
                    SysCase{"BlankGivesCode", 0x800401E3u, " \r\n", "OLE エラー 800401E3"},
                    SysCase{"LoneDotGivesCode", 0x80020009u, ".\r\n", "OLE エラー 80020009"},
                    SysCase{"UpperCaseEightDigits", 0x8000ABCDu, "", "OLE エラー 8000ABCD"},
                    SysCase{"LeadingZerosKept", 0x00000001u, "", "OLE エラー 00000001"},
                    SysCase{"AllBits", 0xFFFFFFFFu, "", "OLE エラー FFFFFFFF"}),
    [](const testing::TestParamInfo<SysCase>& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    std::string message;
    std::string expected;
};

// The case as a failure names it.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorDisplayTextTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(ErrorDisplayTextTest, AddsDotAfterCharactersAboveDot) {
    const DisplayCase& c = GetParam();
    EXPECT_EQ(errorDisplayText(c.message), c.expected);
}

// The last character decides: '-' (0x2D) sorts below '.' (0x2E) and gets no dot, '/' (0x2F) does.
// Characters beyond ASCII count as above the dot, so a comparison of UTF-8 bytes as signed chars
// would fail here. Empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorDisplayTextTest,
    testing::Values(DisplayCase{"Letter", "Exception occurred", "Exception occurred."},
                    DisplayCase{"Digit", "OLE エラー 800401E3", "OLE エラー 800401E3."},
                    DisplayCase{"Dot", "Ends.", "Ends."},
                    DisplayCase{"Bang", "Careful!", "Careful!"}, DisplayCase{"Comma", "a,", "a,"},
                    DisplayCase{"Dash", "a-", "a-"}, DisplayCase{"Paren", "(a)", "(a)"},
                    DisplayCase{"Blank", "a ", "a "}, DisplayCase{"Slash", "a/", "a/."},
                    DisplayCase{"Colon", "a:", "a:."},
                    DisplayCase{"JapaneseFullStop", "終わり。", "終わり。."},
                    DisplayCase{"Hiragana", "ありません", "ありません."},
                    DisplayCase{"TwoByteLatin", "café", "café."},
                    DisplayCase{"FourByte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80."},
                    DisplayCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// Blanks inside the quotes survive, and empty input still yields a pair of quotes.
TEST(ConversionErrorMessageTest, QuotesTheTextAsGiven) {
    EXPECT_EQ(conversionErrorMessage("abc"), "'abc' は整数ではありません");
    EXPECT_EQ(conversionErrorMessage(""), "'' は整数ではありません");
    EXPECT_EQ(conversionErrorMessage(" 1 2"), "' 1 2' は整数ではありません");
}

TEST(ConversionErrorMessageTest, ShownWithDotAdded) {
    EXPECT_EQ(errorDisplayText(conversionErrorMessage("abc")), "'abc' は整数ではありません.");
}

}  // namespace
}  // namespace ocutwin
