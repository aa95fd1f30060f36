#include "form_text.h"

#include <gtest/gtest.h>

namespace ocutwin {
namespace {

constexpr char kForm[] =
    "\xEF\xBB\xBF# main window\n"
    "object MainForm: TMainForm\n"
    "  Left = 383\r\n"
    "  Font.Height = -12\n"
    "  Font.Name = \"ＭＳ Ｐゴシック\"   # comment after a value\n"
    "  Caption = \"a \\\"b\\\" \\\\ c\"\n"
    "  OldCreateOrder = False\n"
    "  Visible = True\n"
    "  Color = clBtnFace\n"
    "  OnClose = FormClose\n"
    "  object Dock971: TDock97\n"
    "    object Button_1: TButton\n"
    "      Top = 0\n"
    "    end\n"
    "  end\n"
    "\tobject LoopTimer: TTimer\n"
    "\tend\n"
    "end\n";

TEST(FormText, ReadsTheTreeWithEveryKindOfValue) {
    const FormObject root = parseFormText(kForm);
    EXPECT_EQ(root.name, "MainForm");
    EXPECT_EQ(root.kind, "TMainForm");
    EXPECT_EQ(root.line, 2);
    EXPECT_EQ(root.integer("Left", 0), 383);
    EXPECT_EQ(root.integer("Font.Height", 0), -12);
    EXPECT_EQ(root.string("Font.Name", ""), "ＭＳ Ｐゴシック");
    EXPECT_EQ(root.string("Caption", ""), "a \"b\" \\ c");
    // Each fallback here differs from the value in the text, so a property that was silently lost
    // could not pass as read.
    EXPECT_FALSE(root.boolean("OldCreateOrder", true));
    EXPECT_TRUE(root.boolean("Visible", false));
    EXPECT_EQ(root.identifier("Color", ""), "clBtnFace");
    EXPECT_EQ(root.identifier("OnClose", ""), "FormClose");
    EXPECT_EQ(root.find("OnClose")->line, 10);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].name, "Dock971");
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "Button_1");
    EXPECT_EQ(root.children[0].children[0].line, 12);
    EXPECT_EQ(root.children[1].kind, "TTimer");
}

TEST(FormText, AbsentPropertiesGiveTheFallback) {
    const FormObject root = parseFormText("object A: TForm\nend");
    EXPECT_EQ(root.integer("Left", 7), 7);
    EXPECT_EQ(root.string("Caption", "x"), "x");
    EXPECT_TRUE(root.boolean("Enabled", true));
    EXPECT_EQ(root.find("Left"), nullptr);
}

TEST(FormText, IntegerLimits) {
    const FormObject root =
        parseFormText("object A: T\n  Max = 2147483647\n  Min = -2147483648\n  Zero = -0\nend\n");
    EXPECT_EQ(root.integer("Max", 0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int before the minus applies.
    // For the parser it is the same edge: that magnitude is valid only with a minus sign.
    EXPECT_EQ(root.integer("Min", 0), -2147483647 - 1);
    EXPECT_EQ(root.integer("Zero", 1), 0);
}

TEST(FormText, AValueOfTheWrongKindNamesItsLine) {
    // Parsing succeeds, as the text itself is well formed; the kind is checked only when integer()
    // asks for it. The property must therefore remember its line, 3 here because the blank line
    // counts.
    const FormObject root = parseFormText("object A: T\n\n  Left = \"x\"\nend\n");
    try {
        root.integer("Left", 0);
        FAIL() << "no error";
    } catch (const EFormTextError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.message(), "Form text, line 3: Left needs an integer, not a string");
    }
}

struct BadText {
    const char* text;
    int line;
    const char* what;
};

// The case as a failure names it.
void PrintTo(const BadText& b, std::ostream* os) {
    *os << "line " << b.line << ", " << b.what;
}

class FormTextErrors : public testing::TestWithParam<BadText> {};

TEST_P(FormTextErrors, ReportTheLine) {
    try {
        parseFormText(GetParam().text);
        FAIL() << "parsed";
    } catch (const EFormTextError& e) {
        EXPECT_EQ(e.line(), GetParam().line) << e.message();
        EXPECT_NE(e.message().find(GetParam().what), std::string::npos) << e.message();
        // rfind with start position 0 can match only at the beginning, so this checks the prefix
        // of the message.
        EXPECT_EQ(e.message().rfind("Form text, line " + std::to_string(GetParam().line) + ": ", 0),
                  0u)
            << e.message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormTextErrors,
    testing::Values(BadText{"", 1, "no object"}, BadText{"# only a comment\n\n", 3, "no object"},
                    BadText{"thing A: T\nend\n", 1, "expected \"object\""},
                    BadText{"object A T\nend\n", 1, "\":\""},
                    BadText{"object A:\nend\n", 1, "a kind"},
                    BadText{"object A: T\n  Left 3\nend\n", 2, "\"=\""},
                    BadText{"object A: T\n  Left =\nend\n", 2, "expected a value"},
                    BadText{"object A: T\n  Left = 3 4\nend\n", 2, "end of the line"},
                    BadText{"object A: T\n  Left = 12px\nend\n", 2, "after a number"},
                    BadText{"object A: T\n  Left = 2147483648\nend\n", 2, "out of range"},
                    BadText{"object A: T\n  Left = -2147483649\nend\n", 2, "out of range"},
                    BadText{"object A: T\n  Left = 99999999999999999999\nend\n", 2, "out of range"},
                    BadText{"object A: T\n  Left = -\nend\n", 2, "digits"},
                    BadText{"object A: T\n  Caption = \"open\nend\n", 2, "not closed"},
                    BadText{"object A: T\n  Caption = \"a\\tb\"\nend\n", 2, "escape"},
                    BadText{"object A: T\n  Left = 1\n  Left = 2\nend\n", 3, "twice"},
                    BadText{"object A: T\n  object B: T\n  end\n", 4, "\"end\" missing for A"},
                    BadText{"object A: T\n  object A: T\n  end\nend\n", 2,
                            "a second object named A"},
                    BadText{"object A: T\nend\nobject B: T\nend\n", 3, "after the last"},
                    BadText{"object A.B: T\nend\n", 1, "object name"},
                    BadText{"object A: T\n  = 3\nend\n", 2, "a property"},
                    BadText{"object A: T\nend extra\n", 2, "end of the line"}));

}  // namespace
}  // namespace ocutwin
