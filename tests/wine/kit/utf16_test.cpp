// UTF-8 to UTF-16 and back, as the messages, the log and the window texts use it.
#include <gtest/gtest.h>

#include <string>

#include "utf16.h"

namespace {

using ocutwin::utf8ToWide;
using ocutwin::wideToUtf8;

TEST(Utf16Test, RoundTripsTextOfEveryWidth) {
    struct Case {
        const char* utf8;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"", L""},
        {"Rotation", L"Rotation"},
        {"\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC", L"\x30A8\x30E9\x30FC"},  // three kana
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},                            // outside the BMP
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8) << c.utf8;
    }
}

TEST(Utf16Test, ReadsOnlyTheGivenLengthOfAnUnterminatedBuffer) {
    const wchar_t wide[] = {L'a', L'b', L'c', L'd'};
    EXPECT_EQ(wideToUtf8({wide, 2}), "ab");
    const char utf8[] = {'x', 'y', 'z'};
    EXPECT_EQ(utf8ToWide({utf8, 1}), L"x");
}

TEST(Utf16Test, KeepsEmbeddedNulCharacters) {
    const std::string utf8("a\0b", 3);
    EXPECT_EQ(utf8ToWide(utf8), std::wstring(L"a\0b", 3));
    EXPECT_EQ(wideToUtf8(std::wstring(L"a\0b", 3)), utf8);
}

}  // namespace
