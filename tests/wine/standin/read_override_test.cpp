// What a get answers when told to answer something else: from the command line and at run time.
#include <gtest/gtest.h>

#include "dispatch_client.h"
#include "standin_process.h"

namespace standin_tests {
namespace {

using ocutwin::testing::StandinProcess;

struct Expected {
    int chart;
    const wchar_t* property;
    VARTYPE type;
    double number;        // for VT_R8
    const wchar_t* text;  // for VT_BSTR
};

// A failed ASSERT leaves only this function: the remaining rows are skipped, but the calling test
// goes on after the call.
void expectReads(IDispatch* app, const std::vector<Expected>& cases) {
    for (const Expected& c : cases) {
        SCOPED_TRACE(testing::Message() << "chart " << c.chart << " " << c.property);
        CallResult r = get(chartOf(app, c.chart).Get(), c.property);
        ASSERT_EQ(r.hr, S_OK);
        ASSERT_EQ(V_VT(&r.value.get()), c.type);
        if (c.type == VT_R8) {
            EXPECT_EQ(V_R8(&r.value.get()), c.number);
        }
        if (c.type == VT_BSTR) {
            EXPECT_STREQ(V_BSTR(&r.value.get()), c.text);
        }
    }
}

TEST(ReadOverrides, FromTheCommandLineReplaceTheStoredAngle) {
    const ocutwin::ComInit apartment;
    StandinProcess standin({L"--read", L"1:Rotation=r8:20.5", L"--read", L"*:Elevation=bstr:abc",
                            L"--read", L"2:Rotation=null"});
    const auto app = attachApplication();
    expectReads(app.Get(), {
                               {1, L"Rotation", VT_R8, 20.5, nullptr},
                               {1, L"Elevation", VT_BSTR, 0, L"abc"},
                               {2, L"Rotation", VT_NULL, 0, nullptr},
                               {2, L"Elevation", VT_BSTR, 0, L"abc"},
                           });
}

TEST(ReadOverrides, TheLatestMatchingOneWins) {
    const ocutwin::ComInit apartment;
    // Both overrides match chart 1, and the later one answers. In chart 2 only the star matches,
    // so its rotation is 1, and its elevation, which nothing overrides, stays at the default 15.
    StandinProcess standin({L"--read", L"*:Rotation=r8:1", L"--read", L"1:Rotation=r8:3e10"});
    const auto app = attachApplication();
    expectReads(app.Get(), {
                               {1, L"Rotation", VT_R8, 3e10, nullptr},
                               {2, L"Rotation", VT_R8, 1, nullptr},
                               {2, L"Elevation", VT_R8, 15, nullptr},
                           });
}

TEST(ReadOverrides, AreSetAndClearedAtRunTime) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    ASSERT_TRUE(standin.command("read 2:Elevation=empty"));
    // The text runs to the end of the command, so the space in it is kept.
    ASSERT_TRUE(standin.command("read 1:rotation=bstr:two words"));
    expectReads(app.Get(), {
                               {1, L"Rotation", VT_BSTR, 0, L"two words"},
                               {2, L"Elevation", VT_EMPTY, 0, nullptr},
                               {2, L"Rotation", VT_R8, 20, nullptr},
                           });
    // A put still stores while a read is overridden; clearing shows the stored angle again.
    ASSERT_EQ(put(chartOf(app.Get(), 1).Get(), L"Rotation", Arg::i4(77)).hr, S_OK);
    ASSERT_TRUE(standin.command("read clear"));
    expectReads(app.Get(), {
                               {1, L"Rotation", VT_R8, 77, nullptr},
                               {2, L"Elevation", VT_R8, 15, nullptr},
                           });
}

TEST(ReadOverrides, ABadOneOnTheCommandLineStopsTheStart) {
    // In turn: a chart beyond the third, an unknown property, r8 without a number, an unknown
    // kind, and no chart at all.
    for (const wchar_t* bad : {L"4:Rotation=null", L"1:Colour=null", L"1:Rotation=r8:abc",
                               L"1:Rotation=int:3", L"Rotation=null"}) {
        SCOPED_TRACE(testing::Message() << bad);
        StandinProcess standin({L"--read", bad}, {true, false});
        // The process must end by itself, and exit code 2 tells a refused command line from a
        // normal end.
        ASSERT_TRUE(standin.waitForExit(20000));
        EXPECT_EQ(standin.exitCode(), 2u);
    }
}

}  // namespace
}  // namespace standin_tests
