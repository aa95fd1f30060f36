// A call into the spreadsheet can dispatch window messages before it returns. The fake link
// delivers them from inside a call, the way a modal loop would: ticks by running the fake
// clock, moves, clicks and closes by calling the handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fakes/viewer_rig.h"

namespace ocutwin {
namespace {

using Strings = std::vector<std::string>;

// Runs `deliver` once, from inside the first call whose plain line starts with `prefix`.
void deliverInside(fakes::ViewerRig& rig, std::string prefix, std::function<void()> deliver) {
    // Shared, since std::function copies its target and a copy must not deliver a second time.
    auto done = std::make_shared<bool>(false);
    rig.link.beforeCall = [prefix = std::move(prefix), deliver = std::move(deliver),
                           done](const std::string& call) {
        // rfind at position 0 tests for a prefix. Serials are stripped first, so the prefix also
        // fits objects that a later linking gave new serials.
        if (*done || fakes::FakeChartLink::withoutSerials(call).rfind(prefix, 0) != 0) return;
        *done = true;
        deliver();
    };
}

// Gives lines.size() for an absent line, so check the result against the size before comparing
// positions.
std::ptrdiff_t indexOf(const Strings& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

// The refresh falls due every 100 ms. The count of copies must stand still inside the call, then
// rise by one for the step and by one for the next tick.
TEST(ReEntry, RefreshTicksInsideADragStepAreSkipped) {
    fakes::ViewerRig rig;
    rig.startRunning();
    rig.timers.advance(200);
    rig.down(100, 50);
    const int copiesBefore = rig.screen.copies;
    // No real count is -1, so the test fails if the delivery did not happen.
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

// The nested move must leave LastX alone. Five pixels turn one degree, so 100 to 110 takes 2 off
// 30 and leaves 28. The next move measures from 110: 190 pixels are 38 degrees, and 28 - 38 = -10
// wraps to 350.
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

// The delay is 3000 ms: 2990 have gone before the step and 20 more pass inside it. The tick is
// held, so no buffer is made within the call, and the set-up runs before the move returns.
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
    EXPECT_TRUE(rig.state().Setup.Capture);
    EXPECT_FALSE(rig.timers.start.enabled);
    EXPECT_TRUE(rig.timers.loop.enabled);
    EXPECT_EQ(*rig.link.elevation[1], 15);  // the step itself finished
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

// The tick belongs to the first press and arrives while the second one links. It is held until the
// linking ends, then sets up without another full delay.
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

// Linking at once would swap the charts between the step's reads and its writes. The last put must
// therefore go to the old second chart, by its serial name, ahead of the next attach.
TEST(ReEntry, AStartClickInsideADragStepRelinksAfterTheStepWroteTheChartsItRead) {
    fakes::ViewerRig rig;
    rig.clickStart();
    const std::string secondChart = rig.link.nameOf(rig.state().Charts[1]);
    rig.down(100, 50);
    rig.link.calls.clear();
    deliverInside(rig, "get chart1.Elevation", [&] { rig.clickStart(); });
    rig.move(110, 50);
    const Strings& calls = rig.link.calls;
    const auto lastPut = indexOf(calls, "put " + secondChart + ".Elevation 15");
    ASSERT_LT(lastPut, static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_LT(lastPut, indexOf(calls, "attach Excel.Application"));
    // A missing attach line would also pass the order check above, so the new serial is what
    // proves that a second linking took place.
    EXPECT_NE(rig.link.nameOf(rig.state().Charts[1]), secondChart);
    EXPECT_TRUE(rig.timers.start.enabled);
    EXPECT_TRUE(rig.link.faults.empty()) << rig.link.faults.front();
    EXPECT_EQ(rig.link.alive, 4);
}

// The nested close is answered with false and remembered. Once the step has drawn, one close is
// requested for it, and that one goes through and frees the buffer, the DCs and the application.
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

// The close is put off until Charts[1] has been filled. No delay may remain from this press, so
// 5000 ms later there is still no buffer.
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

// The tick arrives before the close, yet the close wins: a set-up in order of arrival would make a
// buffer for a window about to go.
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

// Letting go of the application can run messages too. Ticks, a move, a click and a close are all
// fired from that release, and none of them may draw, call the link, set up again or request
// another close.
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
    // The handler refers to a local that is destroyed before the rig is.
    rig.link.onRelease = nullptr;
    EXPECT_EQ(rig.screen.copies, copies);
    EXPECT_EQ(rig.link.calls.size(), calls);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_EQ(rig.closeRequests, 0);
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

// The held set-up runs although the step threw, and each failure is shown on its own: first the
// chart value that does not convert, then the shift text, which the set-up reads. After that
// failure neither timer stays on.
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

// The tick comes from the first press, which did link two charts. The second press fails for want
// of chart 2, but that must not swallow the waiting set-up.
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

// Each linking attaches to the application once, so this counts the linkings.
std::ptrdiff_t attaches(const fakes::ViewerRig& rig) {
    const Strings calls = rig.link.plainCalls();
    return std::count(calls.begin(), calls.end(), "attach Excel.Application");
}

// Taken at once, the press would make the step measure from 300 to 110 and turn the wrong way.
// Held back, it leaves the step its travel of 10 pixels, 30 - 2 = 28, and then moves LastX and
// LastY to its own point.
TEST(ReEntry, AButtonDownInsideADragStepWaitsForTheStepToMeasureItsTravel) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.down(100, 50);
    deliverInside(rig, "get chart1.Rotation", [&] { rig.down(300, 80); });
    rig.move(110, 50);
    EXPECT_EQ(*rig.link.rotation[0], 28);  // travel from 100, where this drag began
    EXPECT_EQ(rig.state().LastX, 300);     // then the new drag's start
    EXPECT_EQ(rig.state().LastY, 80);
    EXPECT_TRUE(rig.state().Dragging);
}

// Linking ends a drag, so a press handled at once would be wiped out by the rest of the start.
// Coming after it, the press holds and the next move turns by 2 degrees.
TEST(ReEntry, AButtonDownInsideStartComesAfterTheLinkingEndedTheOldDrag) {
    fakes::ViewerRig rig;
    deliverInside(rig, "get app.ActiveSheet", [&] { rig.down(100, 50); });
    rig.clickStart();
    EXPECT_TRUE(rig.state().Dragging);
    EXPECT_EQ(rig.state().LastX, 100);
    rig.move(110, 50);
    EXPECT_EQ(*rig.link.rotation[0], 28);
}

// LastX is 120 both ways because the button up leaves it alone, so Dragging is what tells the two
// orders apart.
TEST(ReEntry, AButtonUpAndDownInsideACallRunInTheirOrder) {
    struct Case {
        const char* what;
        bool upFirst;
        bool dragging;
    };
    for (const Case& c : {Case{"up, then down", true, true}, Case{"down, then up", false, false}}) {
        fakes::ViewerRig rig;
        rig.clickStart();
        rig.down(100, 50);
        deliverInside(rig, "put chart1.Rotation", [&] {
            if (c.upFirst) rig.up(110, 50);
            rig.down(120, 60);
            if (!c.upFirst) rig.up(120, 60);
        });
        rig.move(110, 50);
        EXPECT_EQ(rig.state().Dragging, c.dragging) << c.what;
        EXPECT_EQ(rig.state().LastX, 120) << c.what;
    }
}

// A "Stop" run ahead of the waiting set-up would be undone when the set-up turns the refresh on.
// In order of arrival the buffer is made first and the loop is switched off after it.
TEST(ReEntry, AStopAfterADeferredStartTickStopsTheRefreshThatSetUpStarted) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2990);
    rig.down(100, 50);
    deliverInside(rig, "put chart1.Rotation", [&] {
        rig.timers.advance(20);  // the set-up waits for the step
        rig.clickStop();         // and "Stop" for the set-up
    });
    rig.move(110, 50);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_FALSE(rig.timers.loop.enabled);
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

// Two linkings come out of the queue on top of the first one, 1 + 2 = 3. The tick between the two
// clicks keeps them apart; dropping the second as a repeat would leave no delay armed after the
// set-up.
TEST(ReEntry, AClickAfterAWaitingClickAndStartTickIsNotLost) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2990);
    rig.down(100, 50);
    deliverInside(rig, "get chart1.Rotation", [&] {
        rig.clickStart();
        rig.timers.advance(20);
        rig.clickStart();
    });
    rig.move(110, 50);
    // One at a time: a re-link, the set-up, a re-link that arms the delay again.
    EXPECT_EQ(attaches(rig), 3);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_TRUE(rig.timers.start.enabled);
    rig.timers.advance(3000);
    EXPECT_EQ(rig.screen.buffersMade, 2);
    EXPECT_EQ(rig.link.alive, 4);
}

// Three start clicks arrive, but the second repeats the item just before it, so two linkings
// follow. The third has a "Stop" in front of it and must count.
TEST(ReEntry, OnlyARepeatOfTheLastQueuedItemIsDropped) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.startRunning();
    rig.down(100, 50);
    const std::ptrdiff_t before = attaches(rig);
    deliverInside(rig, "get chart1.Rotation", [&] {
        rig.clickStart();
        rig.clickStart();  // the same again: dropped
        rig.clickStop();
        rig.clickStart();  // after "Stop": a press of its own
    });
    rig.move(110, 50);
    EXPECT_EQ(attaches(rig), before + 2);
    EXPECT_FALSE(rig.timers.loop.enabled);
    EXPECT_TRUE(rig.timers.start.enabled);
}

// A start-delay tick that comes while a call is out waits for it, and so must its timer: with
// the call out past another period and other input queued behind the first tick, a second tick
// of the same arming would set up again, capturing whatever is then in front.
TEST(ReEntry, OneArmingSetsUpOnceWhileACallStaysOutAcrossTwoPeriods) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.timers.advance(2990);
    rig.down(100, 50);
    bool armedAfterTheTick = true;
    deliverInside(rig, "put chart1.Rotation", [&] {
        rig.timers.advance(20);  // the first tick: the set-up waits for the step
        armedAfterTheTick = rig.timers.start.enabled;
        rig.up(110, 50);           // something else waits behind it
        rig.timers.advance(3000);  // the call is still out a period later
    });
    rig.move(110, 50);
    EXPECT_FALSE(armedAfterTheTick);
    EXPECT_EQ(rig.timers.start.ticks, 1);
    EXPECT_EQ(rig.screen.buffersMade, 1);
    EXPECT_FALSE(rig.timers.start.enabled);
    EXPECT_FALSE(rig.state().Dragging);
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

// At 2 s a call: a press, moves at 0.2 s and 1.2 s, the release at 2.2 s, "Stop" at 3.4 s.
// Whether the system hands the input over inside the step's calls (a modal loop that
// dispatches it) or holds it back until they are done (one that leaves it in the queue), the
// step runs once, the drag ends with the release, and "Stop" acts as soon as the step is done.
TEST(ReEntry, InputDuringASlowStepRunsWhenTheStepIsDoneAndStartsNoSecondStep) {
    enum class Kind { Move, Up, Stop };
    struct Input {
        std::uint32_t at;
        Kind kind;
        std::int32_t x;
    };
    for (const bool heldBack : {false, true}) {
        SCOPED_TRACE(heldBack ? "held back until the calls are done" : "dispatched inside a call");
        fakes::ViewerRig rig;
        rig.startRunning();
        const std::uint32_t t0 = rig.timers.tickCount();
        const std::vector<Input> input = {
            {t0 + 1200, Kind::Move, 160}, {t0 + 2200, Kind::Up, 160}, {t0 + 3400, Kind::Stop, 0}};
        std::size_t delivered = 0;
        const auto deliverUpTo = [&](std::uint32_t now) {
            for (; delivered < input.size() && input[delivered].at <= now; ++delivered) {
                const Input& i = input[delivered];
                rig.shown([&] {
                    if (i.kind == Kind::Move) rig.controller.imageMouseMove(i.x, 50, i.at);
                    if (i.kind == Kind::Up) rig.controller.imageMouseUp(i.x, 50);
                    if (i.kind == Kind::Stop) rig.controller.StopBtnClick();
                });
            }
        };
        rig.down(100, 50);
        rig.link.calls.clear();
        rig.link.beforeCall = [&](const std::string&) {
            rig.timers.advance(2000);
            if (!heldBack) deliverUpTo(rig.timers.tickCount());
        };
        rig.timers.advance(200);
        rig.shown([&] { rig.controller.imageMouseMove(110, 50, t0 + 200); });
        if (heldBack) deliverUpTo(rig.timers.tickCount());
        const int copies = rig.screen.copies;
        rig.shown([&] { rig.controller.imageMouseMove(200, 50, rig.timers.tickCount()); });
        rig.timers.advance(1000);

        const Strings calls = rig.link.plainCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "get chart1.Rotation"), 1);
        EXPECT_EQ(*rig.link.rotation[0], 28);  // the first move's travel alone
        EXPECT_FALSE(rig.state().Dragging);
        EXPECT_FALSE(rig.timers.loop.enabled);
        EXPECT_EQ(rig.screen.copies, copies);
        EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
    }
}

// A move made once the calls were done is a move of its own.
TEST(ReEntry, AMoveMadeAfterASlowStepIsAStepOfItsOwn) {
    fakes::ViewerRig rig;
    rig.clickStart();
    rig.down(100, 50);
    rig.link.beforeCall = [&rig](const std::string&) { rig.timers.advance(2000); };
    rig.move(110, 50);
    const std::uint32_t done = rig.timers.tickCount();
    rig.link.beforeCall = nullptr;
    rig.shown([&] { rig.controller.imageMouseMove(120, 50, done - 1); });  // made inside
    EXPECT_EQ(*rig.link.rotation[0], 28);
    rig.shown([&] { rig.controller.imageMouseMove(120, 50, done); });
    EXPECT_EQ(*rig.link.rotation[0], 26);
}

// "A call is out" from a handler's first call to the end of the handler with what was deferred
// behind it, once each however many calls it makes; nothing for a handler without calls.
TEST(CallsOut, OneSpanForEachHandlerThatCallsOut) {
    fakes::ViewerRig rig;
    std::vector<std::string> heard;  // what was heard, after how many calls
    rig.controller.setCallsOutListener([&](bool out) {
        heard.push_back((out ? "out@" : "in@") + std::to_string(rig.link.calls.size()));
    });
    rig.clickStart();
    EXPECT_EQ(heard, (Strings{"out@0", "in@6"}));

    heard.clear();
    rig.timers.advance(3000);  // the set-up and refresh ticks call nothing
    rig.timers.advance(300);
    EXPECT_TRUE(heard.empty());

    rig.down(100, 50);
    rig.link.calls.clear();
    deliverInside(rig, "get chart1.Elevation", [&] {
        rig.clickStart();  // deferred: it links inside the same span
        heard.push_back("inside");
    });
    rig.move(110, 50);
    // The step's eight calls, then the linking's six.
    EXPECT_EQ(heard, (Strings{"out@0", "inside", "in@14"}));
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

// A failing call ends its span too, and a refused close comes back once it has ended.
TEST(CallsOut, AFailedHandlerEndsItsSpanBeforeTheCloseComesBack) {
    fakes::ViewerRig rig;
    std::vector<std::string> heard;
    rig.controller.setCallsOutListener([&](bool out) { heard.push_back(out ? "out" : "in"); });
    rig.controller.setCloseRequest([&] {
        heard.push_back("close");
        rig.close();
    });
    rig.link.chartObjects = 1;
    deliverInside(rig, "get chartobject1.Chart", [&] { EXPECT_FALSE(rig.close()); });
    rig.clickStart();
    EXPECT_EQ(heard, (Strings{"out", "in", "close"}));
    EXPECT_TRUE(rig.windowClosed);
    EXPECT_EQ(rig.errors.size(), 1u);
}

// Every call into the spreadsheet takes 200 ms on the fake clock.
void slowCalls(fakes::ViewerRig& rig) {
    // Adds to the clock itself and not through advance(), so time passes without ticks being
    // delivered.
    rig.link.beforeCall = [&rig](const std::string&) { rig.timers.now += 200; };
}

// The argument is the time at which the click was made. Six calls take the linking from 1000 to
// 2200, end not included, so clicks stamped 1000, 1500 and 2199 belong to the first press, while
// 2200 and 999 link again.
TEST(StartPress, ClicksMadeWhileStartLinksArePartOfThatPress) {
    fakes::ViewerRig rig;
    slowCalls(rig);
    rig.timers.now = 1000;
    auto inner = rig.link.beforeCall;
    bool clicked = false;
    rig.link.beforeCall = [&](const std::string& call) {
        inner(call);
        if (clicked || fakes::FakeChartLink::withoutSerials(call) != "get sheet.ChartObjects 1") {
            return;
        }
        clicked = true;
        rig.clickStart();  // arrives inside the linking
    };
    rig.controller.StartStopButtonClick(1000);
    const auto ended = rig.timers.now;
    ASSERT_EQ(ended, 1000 + 6 * 200);
    // The system held these back until the linking was done; they were made during it.
    rig.controller.StartStopButtonClick(1000);
    rig.controller.StartStopButtonClick(1500);
    rig.controller.StartStopButtonClick(static_cast<std::uint32_t>(ended - 1));
    EXPECT_EQ(attaches(rig), 1);
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
    rig.timers.advance(5000);
    EXPECT_EQ(rig.screen.buffersMade, 1);

    // A click made once the linking had ended is a press of its own.
    rig.controller.StartStopButtonClick(static_cast<std::uint32_t>(ended));
    EXPECT_EQ(attaches(rig), 2);
    // And one made before the linking began too (held back by something else).
    rig.controller.StartStopButtonClick(999);
    EXPECT_EQ(attaches(rig), 3);
}

// After the wrap the end is a smaller number than the start, so comparing a time with both ends
// would fail. The unsigned distance from the start works: 0x3AF - 0xFFFFFF00 is 1199, inside the
// 1200 ms; 0x3B0 gives 1200, outside; 0xFFFFFEFF gives 0xFFFFFFFF, far outside.
TEST(StartPress, TheSpanOfTheLinkingHoldsAcrossTheClocksWrap) {
    struct Click {
        std::uint32_t at;
        bool press;
    };
    // The linking runs from 0xFFFFFF00 for 1200 ms, to 0x3B0 past the wrap.
    for (const Click& c : {Click{0xFFFFFF00, false}, Click{0xFFFFFFF0, false}, Click{0x10, false},
                           Click{0x3AF, false}, Click{0x3B0, true}, Click{0xFFFFFEFF, true},
                           Click{0x7FFFFFFF, true}}) {
        fakes::ViewerRig rig;
        slowCalls(rig);
        rig.timers.now = 0xFFFFFF00;
        rig.controller.StartStopButtonClick(0xFFFFFF00);
        rig.controller.StartStopButtonClick(c.at);
        EXPECT_EQ(attaches(rig), c.press ? 2 : 1) << std::hex << c.at;
    }
}

}  // namespace
}  // namespace ocutwin
