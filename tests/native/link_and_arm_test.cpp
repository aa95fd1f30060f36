#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/viewer_rig.h"

namespace ocutwin {
namespace {

using Strings = std::vector<std::string>;

TEST(LinkAndArm, LinksTheTwoChartsOfTheActiveSheetInOrderThenArmsTheDelay) {
    fakes::ViewerRig rig;
    rig.clickStart();
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_EQ(
        rig.link.plainCalls(),
        (Strings{"attach Excel.Application", "get app.ActiveSheet", "get sheet.ChartObjects 1",
                 "get chartobject1.Chart", "get sheet.ChartObjects 2", "get chartobject2.Chart"}));
    EXPECT_EQ(fakes::FakeChartLink::withoutSerials(rig.link.nameOf(rig.state().ExcelApp)), "app");
    EXPECT_EQ(fakes::FakeChartLink::withoutSerials(rig.link.nameOf(rig.state().ActiveSheet)),
              "sheet");
    EXPECT_EQ(fakes::FakeChartLink::withoutSerials(rig.link.nameOf(rig.state().Charts[0])),
              "chart1");
    EXPECT_EQ(fakes::FakeChartLink::withoutSerials(rig.link.nameOf(rig.state().Charts[1])),
              "chart2");
    // The chart objects in between are not kept.
    EXPECT_EQ(rig.link.alive, 4);
    EXPECT_TRUE(rig.timers.start.enabled);
    EXPECT_FALSE(rig.timers.loop.enabled);
}

TEST(LinkAndArm, StartAgainReplacesEveryReferenceAndReleasesTheEarlierOnes) {
    fakes::ViewerRig rig;
    rig.clickStart();
    const Strings first{
        rig.link.nameOf(rig.state().ExcelApp), rig.link.nameOf(rig.state().ActiveSheet),
        rig.link.nameOf(rig.state().Charts[0]), rig.link.nameOf(rig.state().Charts[1])};
    // Empties the log so that only releases caused by the second click can satisfy the search
    // below.
    rig.link.releases.clear();
    rig.clickStart();
    for (const std::string& name : first) {
        EXPECT_NE(std::find(rig.link.releases.begin(), rig.link.releases.end(), name),
                  rig.link.releases.end())
            << name << " kept";
    }
    EXPECT_NE(rig.link.nameOf(rig.state().Charts[1]), first[3]);
    EXPECT_EQ(rig.link.alive, 4);
}

TEST(LinkAndArm, NoRunningServerRaisesTheAutomationErrorAndAssignsNothing) {
    fakes::ViewerRig rig;
    rig.link.running = false;
    rig.clickStart();
    EXPECT_EQ(rig.errors, (Strings{"operation unavailable"}));
    EXPECT_FALSE(rig.state().ExcelApp);
    EXPECT_FALSE(rig.state().ActiveSheet);
    EXPECT_FALSE(rig.timers.start.enabled);
    // More than three periods of the 3000 ms delay: had it been armed, its tick would have come by
    // now and the set-up could have made a buffer.
    rig.timers.advance(10000);
    EXPECT_EQ(rig.screen.buffersMade, 0);
}

TEST(LinkAndArm, ASheetWithOneChartKeepsTheFirstChartAndArmsNothing) {
    fakes::ViewerRig rig;
    rig.link.chartObjects = 1;
    rig.clickStart();
    ASSERT_EQ(rig.errors.size(), 1u);
    // The first chart is stored before the second is looked up, so the later failure does not take
    // it back.
    EXPECT_TRUE(rig.state().Charts[0]);
    EXPECT_FALSE(rig.state().Charts[1]);
    EXPECT_FALSE(rig.timers.start.enabled);
}

// Which call fails, and how many of the references (app, sheet, chart 1, chart 2) it leaves
// replaced.
struct FailingStep {
    std::string call;
    // Counts from the front of the order app, sheet, chart 1, chart 2: with 3, only chart 2 is
    // still the earlier one.
    int replaced;
    // An open drag survives a failure to attach or to get the sheet, and is gone once the first
    // chart object is asked for. The reset thus falls between storing the sheet and fetching the
    // charts.
    bool draggingCleared;
};

// The case as a failure names it.
void PrintTo(const FailingStep& s, std::ostream* os) {
    *os << s.call;
}

class LinkStepFails : public ::testing::TestWithParam<FailingStep> {};

TEST_P(LinkStepFails, EarlierReferencesAreReplacedLaterOnesKeptAndTheDelayUnarmed) {
    const FailingStep& step = GetParam();
    fakes::ViewerRig rig;
    rig.startRunning();  // linked once, the delay has run out
    ASSERT_FALSE(rig.timers.start.enabled);
    // Opens a drag, so that the Dragging check below can tell a cleared flag from one that was
    // never set.
    rig.down(10, 10);
    const Strings before{
        rig.link.nameOf(rig.state().ExcelApp), rig.link.nameOf(rig.state().ActiveSheet),
        rig.link.nameOf(rig.state().Charts[0]), rig.link.nameOf(rig.state().Charts[1])};

    // Set only after the first start has succeeded; otherwise there would be no earlier references
    // to compare with.
    rig.link.failOn(step.call);
    rig.clickStart();

    ASSERT_EQ(rig.errors.size(), 1u);
    EXPECT_EQ(rig.errors[0].rfind("failed: " + step.call, 0), 0u) << rig.errors[0];
    const Strings after{
        rig.link.nameOf(rig.state().ExcelApp), rig.link.nameOf(rig.state().ActiveSheet),
        rig.link.nameOf(rig.state().Charts[0]), rig.link.nameOf(rig.state().Charts[1])};
    for (int i = 0; i < 4; ++i) {
        if (i < step.replaced) {
            EXPECT_NE(after[i], before[i]) << "reference " << i << " not replaced";
            EXPECT_FALSE(after[i].empty());
        } else {
            EXPECT_EQ(after[i], before[i]) << "reference " << i << " changed";
        }
    }
    EXPECT_EQ(rig.state().Dragging, !step.draggingCleared);
    EXPECT_FALSE(rig.timers.start.enabled);
    // The refresh of the earlier capture goes on.
    EXPECT_TRUE(rig.timers.loop.enabled);
    // Nothing half-made is left behind: four references live, no more.
    EXPECT_EQ(rig.link.alive, 4);
}

// Both steps for one chart share a count, since the chart object in between is not stored: failing
// at either "get sheet.ChartObjects 2" or "get chartobject2.Chart" leaves 3 replaced.
INSTANTIATE_TEST_SUITE_P(Table, LinkStepFails,
                         ::testing::Values(FailingStep{"attach Excel.Application", 0, false},
                                           FailingStep{"get app.ActiveSheet", 1, false},
                                           FailingStep{"get sheet.ChartObjects 1", 2, true},
                                           FailingStep{"get chartobject1.Chart", 2, true},
                                           FailingStep{"get sheet.ChartObjects 2", 3, true},
                                           FailingStep{"get chartobject2.Chart", 3, true}));

}  // namespace
}  // namespace ocutwin
