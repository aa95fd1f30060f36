#include "app_title.h"

#include <gtest/gtest.h>

namespace ocutwin {
namespace {

struct TitleCase {
    const char* path;
    const char* title;
};

// The case as a failure names it.
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.path;
}

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, FromExecutablePath) {
    EXPECT_EQ(applicationTitle(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationTitle,
    testing::Values(TitleCase{"C:\\Program Files\\Ocutwin\\ocutwin.exe", "ocutwin"},
                    TitleCase{"C:\\Tools\\OCUTWIN.EXE", "Ocutwin"},
                    TitleCase{"Z:/build/win32/app/OcuTwin.exe", "Ocutwin"},
                    TitleCase{"C:\\a.b\\My.Viewer.exe", "My"},  // dot in a folder is not a cut
                    TitleCase{"ocutwin", "ocutwin"}, TitleCase{"C:\\x\\.hidden.exe", ""},
                    TitleCase{"", ""}, TitleCase{"C:\\x\\aBC1_Z-Q.exe", "abc1_z-q"},
                    // Other characters pass through whole; the first stays as it is.
                    TitleCase{"C:\\x\\ÄÖÜ.exe", "ÄÖÜ"},
                    TitleCase{"C:\\x\\Ⅻ映像ABC.exe", "Ⅻ映像abc"},
                    TitleCase{"C:\\x\\xÉA.exe", "xÉa"}, TitleCase{"C:\\x\\😀AB.exe", "😀ab"}));

TEST(Utf8CharLength, CountsWholeSequencesOnly) {
    EXPECT_EQ(utf8CharLength(""), 0u);
    EXPECT_EQ(utf8CharLength("A"), 1u);
    EXPECT_EQ(utf8CharLength("É"), 2u);
    EXPECT_EQ(utf8CharLength("映"), 3u);
    EXPECT_EQ(utf8CharLength("😀"), 4u);
    // A lead byte without its continuation bytes is one character of its own.
    EXPECT_EQ(utf8CharLength(std::string("\xE6") + "A"), 1u);
    EXPECT_EQ(utf8CharLength(std::string("\xE6\x98")), 2u);
}

}  // namespace
}  // namespace ocutwin
