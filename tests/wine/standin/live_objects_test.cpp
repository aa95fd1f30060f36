// The live wrapper count: its baseline is the Application the running object table holds, and
// it comes back there when the client lets go of everything, so a leaked reference shows.
#include <gtest/gtest.h>

#include "dispatch_client.h"
#include "standin_process.h"

namespace standin_tests {
namespace {

using ocutwin::testing::StandinProcess;

TEST(LiveObjects, BaselineIsTheApplicationAlone) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    EXPECT_EQ(standin.liveObjects(), 1);
}

TEST(LiveObjects, ReturnToBaselineWhenTheClientReleasesEverything) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    auto app = attachApplication();
    const int baseline = standin.liveObjects();
    {
        const auto sheet = getObject(app.Get(), L"ActiveSheet");
        const auto object1 = getObject(sheet.Get(), L"ChartObjects", 1);
        const auto object2 = getObject(sheet.Get(), L"ChartObjects", 2);
        const auto chart1 = getObject(object1.Get(), L"Chart");
        const auto chart2 = getObject(object2.Get(), L"Chart");
        EXPECT_EQ(standin.liveObjects(), baseline + 5);
        EXPECT_EQ(put(chart1.Get(), L"Rotation", Arg::i4(33)).hr, S_OK);
        EXPECT_EQ(get(chart2.Get(), L"Elevation").hr, S_OK);
        // Failed calls hand nothing out.
        EXPECT_EQ(get(sheet.Get(), L"ChartObjects", argList(Arg::i4(9))).hr, DISP_E_EXCEPTION);
        EXPECT_EQ(standin.liveObjects(), baseline + 5);
    }
    EXPECT_EQ(standin.liveObjects(), baseline);
    app.Reset();
    EXPECT_EQ(standin.liveObjects(), baseline);
}

TEST(LiveObjects, AForgottenReferenceShowsAsOneMore) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    const int baseline = standin.liveObjects();
    const auto kept = chartOf(app.Get(), 2);
    EXPECT_EQ(standin.liveObjects(), baseline + 1);
}

TEST(LiveObjects, ExitLineCountsWhatIsStillAlive) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    auto app = attachApplication();
    auto kept = chartOf(app.Get(), 1);
    ASSERT_TRUE(standin.quit());
    EXPECT_TRUE(standin.waitForLogLine("exit objects=2", 0)) << standin.log();
    // The server is gone: these releases must not hang or crash the client.
    kept.Reset();
    app.Reset();
}

TEST(LiveObjects, ExitAfterAllIsReleasedCountsTheApplication) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    ASSERT_TRUE(standin.quit());
    EXPECT_TRUE(standin.waitForLogLine("exit objects=1", 0)) << standin.log();
}

}  // namespace
}  // namespace standin_tests
