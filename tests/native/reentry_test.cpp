// A call into the spreadsheet can dispatch window messages before it returns. The fake link
// delivers them from inside a call, the way a modal loop would: ticks by running the fake
// clock, moves, clicks and closes by calling the handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/viewer_rig.h"

namespace ocutwin {
namespace {

using Strings = std::vector<std::string>;

// Runs `deliver` once, from inside the first call whose plain line starts with `prefix`.
void deliverInside(fakes::ViewerRig& rig, std::string prefix, std::function<void()> deliver) {
    auto done = std::make_shared<bool>(false);
    rig.link.beforeCall = [prefix = std::move(prefix), deliver = std::move(deliver),
                           done](const std::string& call) {
        if (*done || fakes::FakeChartLink::withoutSerials(call).rfind(prefix, 0) != 0) return;
        *done = true;
        deliver();
    };
}

std::ptrdiff_t indexOf(const Strings& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

TEST(ReEntry, RefreshTicksInsideADragStepAreSkipped) {
    fakes::ViewerRig rig;
    rig.startRunning();
    rig.timers.advance(200);
    rig.down(100, 50);
    const int copiesBefore = rig.screen.copies;
    int copiesInside = -1;
    deliverInside(rig, "put chart1.Rotation", [&] {
        rig.timers.advance(300);  // three refresh ticks fall due inside the call
        copiesInside = rig.screen.copies;
    });
    rig.move(110, 50);
    EXPECT_EQ(copiesInside, copiesBefore);
    EXPECT_EQ(rig.screen.copies, copiesBefore + 1);  // the step's own compose
    EXPECT_TRUE(rig.timers.loop.enabled);
    rig.timers.advance(100);
    EXPECT_EQ(rig.screen.copies, copiesBefore + 2);  // and the refresh goes on
}

TEST(ReEntry, RefreshTicksInsideStartAreSkipped) {
    fakes::ViewerRig rig;
    rig.startRunning();
    const int copiesBefore = rig.screen.copies;
    int copiesInside = -1;
    deliverInside(rig, "get sheet.ChartObjects 2", [&] {
        rig.timers.advance(500);
        copiesInside = rig.screen.copies;
    });
    rig.clickStart();
    EXPECT_EQ(copiesInside, copiesBefore);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(ReEntry, AMoveInsideADragStepIsSkippedAndTheNextMoveCarriesTheTravel) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.down(100, 50);
    rig.link.calls.clear();
    deliverInside(rig, "get chart1.Rotation", [&] { rig.move(300, 50); });
    rig.move(110, 50);
    EXPECT_EQ(rig.link.calls.size(), 8u);  // one step, nothing nested
    EXPECT_EQ(rig.state().LastX, 110);
    EXPECT_EQ(*rig.link.rotation[0], 28);
    rig.move(300, 50);  // the skipped travel comes with the next move: -38 degrees
    EXPECT_EQ(*rig.link.rotation[0], 350);
}

TEST(ReEntry, AStartTickInsideADragStepRunsTheSetUpWhenTheStepIsDone) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2990);
    rig.down(100, 50);
    int buffersInside = -1;
    deliverInside(rig, "put chart1.Rotation", [&] {
        rig.timers.advance(20);  // the start delay runs out inside the call
        buffersInside = rig.screen.buffersMade;
    });
    rig.move(110, 50);
    EXPECT_EQ(buffersInside, 0);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_TRUE(rig.state().Capture);
    EXPECT_FALSE(rig.timers.start.enabled);
    EXPECT_TRUE(rig.timers.loop.enabled);
    EXPECT_EQ(*rig.link.elevation[1], 15);  // the step itself finished
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

TEST(ReEntry, AStartTickInsideStartRunsAfterTheLinking) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2900);
    int buffersInside = -1;
    deliverInside(rig, "get app.ActiveSheet", [&] {
        rig.timers.advance(100);
        buffersInside = rig.screen.buffersMade;
    });
    rig.clickStart();
    EXPECT_EQ(buffersInside, 0);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_TRUE(rig.timers.loop.enabled);
    EXPECT_EQ(rig.link.alive, 4);
}

TEST(ReEntry, AStartClickInsideADragStepRelinksAfterTheStepWroteTheChartsItRead) {
    fakes::ViewerRig rig;
    rig.clickStart();
    const std::string secondChart = fakes::nameOf(rig.state().Charts[1]);
    rig.down(100, 50);
    rig.link.calls.clear();
    deliverInside(rig, "get chart1.Elevation", [&] { rig.clickStart(); });
    rig.move(110, 50);
    const Strings& calls = rig.link.calls;
    const auto lastPut = indexOf(calls, "put " + secondChart + ".Elevation 15");
    ASSERT_LT(lastPut, static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_LT(lastPut, indexOf(calls, "attach Excel.Application"));
    EXPECT_NE(fakes::nameOf(rig.state().Charts[1]), secondChart);
    EXPECT_TRUE(rig.timers.start.enabled);
    EXPECT_TRUE(rig.link.faults.empty()) << rig.link.faults.front();
    EXPECT_EQ(rig.link.alive, 4);
}

TEST(ReEntry, ACloseInsideADragStepWaitsForTheStepThenClosesForReal) {
    fakes::ViewerRig rig;
    rig.startRunning();
    rig.down(100, 50);
    const int showsBefore = rig.view.shows;
    bool closedInside = true;
    int buffersInside = -1;
    deliverInside(rig, "put chart2.Rotation", [&] {
        closedInside = rig.close();
        buffersInside = rig.screen.buffersAlive;
    });
    rig.move(110, 50);
    EXPECT_FALSE(closedInside);
    EXPECT_EQ(buffersInside, 1);
    EXPECT_EQ(rig.view.shows, showsBefore + 1);  // the step composed before the close
    EXPECT_EQ(rig.closeRequests, 1);
    EXPECT_TRUE(rig.windowClosed);
    EXPECT_EQ(rig.screen.buffersAlive, 0);
    EXPECT_TRUE(rig.screen.liveDcs.empty());
    EXPECT_FALSE(rig.state().ExcelApp);
    const int copies = rig.screen.copies;
    rig.timers.advance(1000);
    rig.move(200, 50);
    EXPECT_EQ(rig.screen.copies, copies);
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

TEST(ReEntry, ACloseInsideStartWaitsForTheLinkingAndDropsTheDelay) {
    fakes::ViewerRig rig;
    bool closedInside = true;
    deliverInside(rig, "get chartobject2.Chart", [&] { closedInside = rig.close(); });
    rig.clickStart();
    EXPECT_FALSE(closedInside);
    EXPECT_TRUE(rig.state().Charts[1]);  // the linking ran to its end
    EXPECT_EQ(rig.closeRequests, 1);
    EXPECT_TRUE(rig.windowClosed);
    EXPECT_FALSE(rig.timers.start.enabled);
    rig.timers.advance(5000);
    EXPECT_EQ(rig.screen.buffersMade, 0);
}

TEST(ReEntry, ACloseAndAStartTickInsideOneCallCloseWithoutSettingUp) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2990);
    rig.down(100, 50);
    deliverInside(rig, "put chart1.Rotation", [&] {
        rig.timers.advance(20);
        rig.close();
    });
    rig.move(110, 50);
    EXPECT_TRUE(rig.windowClosed);
    EXPECT_EQ(rig.screen.buffersMade, 0);
    EXPECT_TRUE(rig.screen.liveDcs.empty());
}

TEST(ReEntry, NothingRunsWhileCloseReleasesTheApplication) {
    fakes::ViewerRig rig;
    rig.startRunning();
    rig.clickStart();  // the delay counts again
    rig.down(100, 50);
    const std::size_t calls = rig.link.calls.size();
    int copies = -1;
    rig.link.onRelease = [&](const std::string& name) {
        if (fakes::FakeChartLink::withoutSerials(name) != "app") return;
        copies = rig.screen.copies;
        rig.timers.advance(5000);
        rig.move(150, 90);
        rig.clickStart();
        rig.close();
        rig.controller.LoopTimerTimer();
        rig.controller.StartTimerTimer();
    };
    EXPECT_TRUE(rig.close());
    rig.link.onRelease = nullptr;
    EXPECT_EQ(rig.screen.copies, copies);
    EXPECT_EQ(rig.link.calls.size(), calls);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_EQ(rig.closeRequests, 0);
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

TEST(ReEntry, AnErrorOfTheStepAndOneOfTheDeferredSetUpAreBothShownInOrder) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2990);
    rig.view.shift = "abc";
    rig.link.rotation[0] = std::nullopt;  // the step fails with a conversion error
    rig.down(100, 50);
    deliverInside(rig, "toInt32 chart1.Rotation", [&] { rig.timers.advance(20); });
    rig.move(110, 50);
    EXPECT_EQ(rig.errors, (Strings{"Could not convert variant", "'abc' は整数ではありません"}));
    EXPECT_FALSE(rig.timers.start.enabled);
    EXPECT_FALSE(rig.timers.loop.enabled);
}

TEST(ReEntry, ADeferredSetUpStillRunsWhenTheStartItCameInFailed) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2990);
    rig.link.chartObjects = 1;
    deliverInside(rig, "get sheet.ChartObjects 2", [&] { rig.timers.advance(20); });
    rig.link.beforeCall = [inner = rig.link.beforeCall](const std::string& call) { inner(call); };
    rig.clickStart();
    EXPECT_EQ(rig.errors.size(), 1u);  // no second chart
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_TRUE(rig.timers.loop.enabled);
}

}  // namespace
}  // namespace ocutwin
