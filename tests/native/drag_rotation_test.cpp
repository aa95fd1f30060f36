#include "drag_rotation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fakes/viewer_rig.h"

namespace ocutwin {
namespace {

using Strings = std::vector<std::string>;

// A rig linked to the two charts, no capture set up yet.
class DragRig : public fakes::ViewerRig {
  public:
    // Linking also fills the call log, so a test that looks at the calls of a drag clears the log
    // or notes its size first.
    DragRig() { clickStart(); }
    // The index is 0-based here, while the log counts charts from 1: rotation(0) is the angle of
    // "chart1". The optional is read unchecked, so it must hold a number.
    std::int64_t rotation(int chart) const { return *link.rotation[chart]; }
    std::int64_t elevation(int chart) const { return *link.elevation[chart]; }
};

struct AngleCase {
    std::int32_t rotation, elevation;
    std::int32_t fromX, fromY, toX, toY;
    // One elevationAfter serves both charts, since only the rotations are kept apart.
    std::int32_t firstRotation, elevationAfter, secondRotation;
};

// The case as a failure names it.
void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << "rotation " << c.rotation << ", elevation " << c.elevation << ", drag " << c.fromX << ","
        << c.fromY << " to " << c.toX << "," << c.toY;
}

class DragAngles : public ::testing::TestWithParam<AngleCase> {};

// Traced for the first row: 10 pixels to the right are 10 / 5 = 2 degrees, so the first chart goes
// from 30 to 28 and the second is put at 28 + 2 = 30.
TEST_P(DragAngles, OneMoveSetsBothChartsFromTheFirstChartsAngles) {
    const AngleCase& c = GetParam();
    DragRig rig;
    rig.link.rotation[0] = c.rotation;
    rig.link.elevation[0] = c.elevation;
    rig.link.rotation[1] = 123;  // the second chart follows the first whatever it held
    rig.down(c.fromX, c.fromY);
    rig.move(c.toX, c.toY);
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_EQ(rig.rotation(0), c.firstRotation);
    EXPECT_EQ(rig.elevation(0), c.elevationAfter);
    EXPECT_EQ(rig.rotation(1), c.secondRotation);
    EXPECT_EQ(rig.elevation(1), c.elevationAfter);
    // The position moves on even when the travel was too short to turn anything, as in the row
    // that ends at x = 104.
    EXPECT_EQ(rig.state().LastX, c.toX);
    EXPECT_EQ(rig.state().LastY, c.toY);
}

// Rotations stay in 0 to 359 and elevations in -90 to 89, so a wrap takes off or adds multiples of
// 360 or 180. Rows whose two points are equal have no travel and show the wrapping alone: 359
// stays, while 359 + 2 = 361 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Table, DragAngles,
    ::testing::Values(
        // rotation, elevation, from, to, first chart's rotation, elevation, second's rotation
        AngleCase{30, 15, 100, 50, 110, 50, 28, 15, 30},    // right lowers the rotation
        AngleCase{30, 15, 100, 50, 104, 50, 30, 15, 32},    // 4 pixels turn nothing
        AngleCase{1, 0, 100, 50, 110, 50, 359, 0, 1},       // -1 wraps to 359
        AngleCase{0, 0, 100, 50, 104, 50, 0, 0, 2},         // 0 -> 360 -> 0
        AngleCase{358, 0, 100, 50, 85, 50, 1, 0, 3},        // 361 -> 1
        AngleCase{359, 0, 100, 50, 100, 50, 359, 0, 1},     // second chart 361 -> 1
        AngleCase{30, -88, 100, 50, 100, 40, 30, -90, 32},  // -90 -> 90 -> -90
        AngleCase{30, 88, 100, 50, 100, 60, 30, -90, 32},   // 90 wraps to -90
        AngleCase{30, 0, 100, 50, 100, 57, 30, 1, 32},      // down raises the elevation
        // Truncation toward zero, not down: 7 pixels either way is one degree.
        AngleCase{30, 0, 100, 50, 107, 43, 29, -1, 31},
        AngleCase{30, 0, 100, 50, 93, 57, 31, 1, 33},
        AngleCase{100, 0, 100, 50, 1000, 50, 280, 0, 282},  // -80 degrees in one move
        AngleCase{358, 0, 100, 50, 100, 50, 358, 0, 0},
        AngleCase{30, 89, 100, 50, 100, 50, 30, 89, 32},
        AngleCase{30, -89, 100, 50, 100, 50, 30, -89, 32},
        AngleCase{30, -90, 100, 50, 100, 50, 30, -90, 32},
        // One move of several turns, each way: both charts stay in range and 2 degrees apart.
        AngleCase{30, 80, 100, 50, 100, 1150, 30, -60, 32},              // 80 + 220 = 300 -> -60
        AngleCase{30, 15, 100, 50, 5550, 50, 20, 15, 22},                // 30 - 1090 -> 20
        AngleCase{30, 15, 5550, 50, 100, 50, 40, 15, 42},                // 30 + 1090 -> 40
        AngleCase{30, 15, 100, 3800, 100, 50, 30, -15, 32},              // 15 - 750 -> -15
        AngleCase{30, 15, 100, 50, 100, 3800, 30, 45, 32},               // 15 + 750 -> 45
        AngleCase{359, 89, 100, 50, 100 - 1800, 50 + 900, 359, 89, 1},   // +360, +180
        AngleCase{0, -90, 100, 50, 100 + 3600, 50 - 1800, 0, -90, 2}));  // -720, -360

// Both angles are read and converted before the first put, so an angle that can't be used leaves
// both charts as they were. The second chart is written without being read.
TEST(DragStep, ReadsTheFirstChartThenWritesBothInOrder) {
    DragRig rig;
    rig.link.calls.clear();
    rig.down(100, 50);
    rig.move(110, 50);
    EXPECT_EQ(
        rig.link.plainCalls(),
        (Strings{"get chart1.Rotation", "toInt32 chart1.Rotation", "get chart1.Elevation",
                 "toInt32 chart1.Elevation", "put chart1.Rotation 28", "put chart1.Elevation 15",
                 "put chart2.Rotation 30", "put chart2.Elevation 15"}));
    EXPECT_EQ(rig.link.alive, 4);  // the values read are not kept
}

// Ten moves of 4 pixels on both axes each give 4 / 5 = 0 degrees, and the remainder is lost
// because the position advances each time. The same 40 pixels in one move would turn 8 degrees.
TEST(DragStep, EventsLessThanFivePixelsApartTurnNothing) {
    DragRig rig;
    rig.down(100, 50);
    for (int x = 104; x <= 140; x += 4) rig.move(x, 50 + (x - 100));
    EXPECT_EQ(rig.rotation(0), 30);
    EXPECT_EQ(rig.elevation(0), 15);
    EXPECT_EQ(rig.state().LastX, 140);
}

TEST(DragStep, ComposesAtOnceOnceACaptureIsSetUp) {
    DragRig rig;
    rig.down(100, 50);
    rig.move(110, 50);
    EXPECT_EQ(rig.screen.copies, 0);  // no capture yet: the charts turn, nothing is shown
    EXPECT_EQ(rig.view.shows, 0);
    EXPECT_EQ(rig.rotation(0), 28);

    // This sets up a capture and then stops the refresh, so the one copy counted below comes from
    // the drag step and not from a timer tick.
    rig.startRunning();
    rig.clickStop();
    rig.down(100, 50);
    rig.move(120, 50);
    EXPECT_EQ(rig.screen.copies, 1);
    EXPECT_EQ(rig.view.shows, 1);
}

// The spreadsheet paints its turned charts after the puts, when it gets to it: the step lets
// the window it captures paint them after the last put and before its copy, so that the
// preview shows the charts it turned even with the refresh stopped.
TEST(DragStep, LetsTheCapturedWindowPaintAfterTheLastPutAndBeforeItsCopy) {
    DragRig rig;
    // The window in front when the capture starts is the one that must be waited for later, even
    // after another comes to the front.
    rig.screen.showWindow(0x44, {0, 0, 64, 48});
    rig.startRunning();
    rig.screen.showWindow(0x55, {0, 0, 64, 48});  // someone else in front now: not the one
    rig.clickStop();
    rig.down(100, 50);
    // Cleared after the press, so that what the hook sees in the log belongs to the move alone.
    rig.link.calls.clear();
    const int copies = rig.screen.copies;
    Strings callsBefore;
    // No real copy count is -1, so the comparison below also fails if the hook never runs.
    int copiesBefore = -1;
    // The hook takes its snapshot during the wait itself; looking after the move could not tell
    // whether the wait came before or after the copy.
    rig.screen.onAwaitPaint = [&](WindowHandle) {
        callsBefore = rig.link.plainCalls();
        copiesBefore = rig.screen.copies;
    };

    rig.move(110, 60);

    EXPECT_EQ(rig.screen.paintWaits, 1);
    EXPECT_EQ(rig.screen.lastPaintWindow, 0x44u);
    ASSERT_FALSE(callsBefore.empty());
    // 10 pixels down are 2 degrees, 15 + 2 = 17. This is the fourth and last put of a step, so
    // both charts were already written when the wait began.
    EXPECT_EQ(callsBefore.back(), "put chart2.Elevation 17");
    EXPECT_EQ(copiesBefore, copies);
    EXPECT_EQ(rig.screen.copies, copies + 1);
    EXPECT_EQ(rig.view.shownBuffer, rig.capture()->serial());
}

// A wait is worth its time only when a copy follows, so a step that ends early, or has no capture
// to fill, must not reach it.
TEST(DragStep, WaitsForNoPaintWhereItShowsNothing) {
    struct Case {
        const char* what;
        bool setUp;
        const char* failing;  // a call that fails, or null
    };
    for (const Case& c : {Case{"no capture yet", false, nullptr},
                          Case{"a refused put", true, "put chart2.Rotation"},
                          Case{"a refused read", true, "get chart1.Rotation"}}) {
        SCOPED_TRACE(c.what);
        DragRig rig;
        // The failing cases need a capture in place; without one, its absence alone would explain
        // the missing wait.
        if (c.setUp) {
            rig.startRunning();
            rig.clickStop();
        }
        if (c.failing) rig.link.failOn(c.failing);
        rig.down(100, 50);
        rig.move(110, 60);
        EXPECT_EQ(rig.screen.paintWaits, 0);
    }
    // Nor does the refresh: it copies ten times a second and the next tick shows the paint.
    DragRig rig;
    rig.startRunning();
    rig.timers.advance(1000);
    EXPECT_EQ(rig.screen.paintWaits, 0);
}

// A reference can be assigned and still hold no object, so a null check is not enough. Both charts
// have to be tested before the first call, because a get or put on the empty one is recorded as a
// fault.
TEST(DragStep, DoesNothingWhileAChartIsAssignedAValueThatHoldsNoObject) {
    for (const int chart : {1, 2}) {
        fakes::ViewerRig rig;
        rig.link.emptyChart = chart;  // the sheet answers "Chart" with an empty value
        rig.startRunning();
        rig.clickStop();
        // If the reference were null, the test would only repeat the case of a missing chart.
        ASSERT_TRUE(rig.state().Charts[chart - 1]) << chart;  // assigned, yet empty
        // The fake does not log isEmpty, so an unchanged count rules out gets, puts and
        // conversions but still lets the step ask whether a chart is empty.
        const std::size_t calls = rig.link.calls.size();
        const int shows = rig.view.shows;
        rig.down(100, 50);
        rig.move(150, 60);
        rig.move(200, 70);
        EXPECT_EQ(rig.link.calls.size(), calls) << chart;
        // The streamed part runs only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(rig.errors.empty()) << chart << ": " << rig.errors.front();
        EXPECT_TRUE(rig.link.faults.empty()) << chart << ": " << rig.link.faults.front();
        EXPECT_EQ(rig.view.shows, shows) << chart;
        EXPECT_EQ(rig.state().LastX, 100) << chart;

        // Once "Start" links a chart that is there, the drag turns both again.
        rig.link.emptyChart = 0;
        rig.clickStart();
        // A new press is needed because linking again ends the drag. The 28 expected below is 30 -
        // 2, which also shows that the two earlier moves changed nothing.
        rig.down(100, 50);
        rig.move(110, 50);
        EXPECT_EQ(*rig.link.rotation[0], 28) << chart;
        EXPECT_EQ(*rig.link.rotation[1], 30) << chart;
    }
}

// The new position is stored after the reads and before the first put. A failed read therefore
// leaves its travel for the next event, while a failed put uses it up.
struct FailingCall {
    // Compared as the start of a log line without serials, so the put rows can leave out the
    // value.
    std::string call;
    bool positionTaken;  // LastX/LastY already moved when it fails
    Strings applied;     // the writes that reached the charts
};

// The case as a failure names it.
void PrintTo(const FailingCall& c, std::ostream* os) {
    *os << c.call;
}

class DragStepFails : public ::testing::TestWithParam<FailingCall> {};

TEST_P(DragStepFails, AutomationErrorIsDroppedAndTheRestOfTheStepSkipped) {
    const FailingCall& f = GetParam();
    DragRig rig;
    rig.startRunning();
    rig.clickStop();
    rig.down(100, 50);
    rig.link.calls.clear();
    const int shows = rig.view.shows;
    rig.link.failOn(f.call);

    rig.move(110, 60);

    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
    EXPECT_EQ(rig.view.shows, shows);
    const Strings calls = rig.link.plainCalls();
    ASSERT_FALSE(calls.empty());
    // The fake logs a call before the hook throws, so the failing call must be the last entry.
    EXPECT_EQ(calls.back().rfind(f.call, 0), 0u)
        << "a call after the failing one: " << calls.back();
    Strings applied;
    // Stops short of the last entry: the failing put was logged but never reached the chart.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i].rfind("put ", 0) == 0) applied.push_back(calls[i]);
    }
    EXPECT_EQ(applied, f.applied);
    EXPECT_EQ(rig.state().LastX, f.positionTaken ? 110 : 100);
    EXPECT_EQ(rig.state().LastY, f.positionTaken ? 60 : 50);
    EXPECT_TRUE(rig.state().Dragging);

    // The next event tries again.
    rig.link.beforeCall = nullptr;
    // After a failed read this move counts from x = 100 and turns 4 degrees; after a failed put it
    // counts from 110 and turns 2. Either way the step must run through and show the result.
    rig.move(120, 70);
    EXPECT_EQ(rig.view.shows, shows + 1);
    // Values read during the failed step were released too.
    EXPECT_EQ(rig.link.alive, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragStepFails,
    ::testing::Values(FailingCall{"get chart1.Rotation", false, {}},
                      FailingCall{"get chart1.Elevation", false, {}},
                      FailingCall{"put chart1.Rotation", true, {}},
                      FailingCall{"put chart1.Elevation", true, {"put chart1.Rotation 28"}},
                      FailingCall{"put chart2.Rotation",
                                  true,
                                  {"put chart1.Rotation 28", "put chart1.Elevation 17"}},
                      FailingCall{"put chart2.Elevation",
                                  true,
                                  {"put chart1.Rotation 28", "put chart1.Elevation 17",
                                   "put chart2.Rotation 30"}}));

// An automation error is dropped, but a failed conversion reaches the user with its message. It
// happens before the position is stored, so LastX stays at the press.
TEST(DragStep, AngleThatIsNoNumberIsShownAndNothingIsWritten) {
    struct Case {
        const char* what;
        bool rotation;
        std::int64_t value;  // 0 stands for "not a number"
        std::string message;
    };
    for (const Case& c : {Case{"rotation not a number", true, 0, "Could not convert variant"},
                          Case{"elevation out of range", false, std::int64_t{1} << 40,
                               "Overflow while converting variant"}}) {
        DragRig rig;
        // Taken by reference, so the assignment below changes the angle held by the fake.
        auto& angle = c.rotation ? rig.link.rotation[0] : rig.link.elevation[0];
        angle = c.value == 0 ? std::nullopt : std::optional<std::int64_t>(c.value);
        rig.down(100, 50);
        rig.link.calls.clear();
        rig.move(110, 50);
        EXPECT_EQ(rig.errors, (Strings{c.message})) << c.what;
        for (const std::string& call : rig.link.plainCalls()) {
            EXPECT_NE(call.rfind("put ", 0), 0u) << c.what << ": " << call;
        }
        EXPECT_EQ(rig.state().LastX, 100) << c.what;
    }
}

TEST(DragStep, NeedsAButtonDownOverThePreview) {
    DragRig rig;
    // Linking has already made calls, so the checks compare with this count and not with zero.
    const std::size_t linked = rig.link.calls.size();
    rig.move(110, 50);  // no button went down
    EXPECT_EQ(rig.link.calls.size(), linked);

    rig.down(100, 50);
    rig.up(100, 50);
    rig.move(120, 50);
    EXPECT_EQ(rig.link.calls.size(), linked);

    rig.down(100, 50);
    rig.clickStart();  // re-linking ends the drag
    const std::size_t relinked = rig.link.calls.size();
    rig.move(130, 50);
    EXPECT_EQ(rig.link.calls.size(), relinked);
    EXPECT_EQ(rig.rotation(0), 30);
}

TEST(DragStep, DoesNothingWhileEitherChartIsMissing) {
    // The plain rig is used because DragRig links in its constructor.
    fakes::ViewerRig unlinked;
    unlinked.down(100, 50);
    unlinked.move(150, 50);
    EXPECT_TRUE(unlinked.link.calls.empty());
    EXPECT_TRUE(unlinked.errors.empty());
    EXPECT_EQ(unlinked.state().LastX, 100);

    fakes::ViewerRig oneChart;
    // The request for the second chart object then fails, and linking reports that error once.
    oneChart.link.chartObjects = 1;
    oneChart.clickStart();
    oneChart.down(100, 50);
    const std::size_t calls = oneChart.link.calls.size();
    oneChart.move(150, 50);
    EXPECT_EQ(oneChart.link.calls.size(), calls);
    EXPECT_EQ(oneChart.errors.size(), 1u);  // only the link's own error
}

// What one correction each way gives: rotation <= 0 gains 360, then >= 360 loses 360;
// elevation <= -90 gains 180, then >= 90 loses 180.
std::int64_t rotationCorrectedOnce(std::int64_t r) {
    // Zero goes to 360 and back to 0 on the next line. One correction is enough from -360 to 719;
    // -361 only reaches -1.
    if (r <= 0) r += 360;
    if (r >= 360) r -= 360;
    return r;
}
std::int64_t elevationCorrectedOnce(std::int64_t e) {
    // -90 becomes 90 and then -90 again. One correction is enough from -270 to 269; -271 only
    // reaches -91.
    if (e <= -90) e += 180;
    if (e >= 90) e -= 180;
    return e;
}

// The C++ remainder keeps the sign of a negative operand, -1 % 360 being -1, so the negative
// inputs check that the result is brought up to 359.
TEST(DragArithmetic, AnyRotationComesIntoZeroTo359) {
    // Held in 64 bits because kMax + kMax / 5 in the table is 2576980376, more than 32 bits can
    // hold.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int64_t in;
        std::int32_t out;
    };
    for (const Case& c :
         {Case{0, 0}, Case{-1, 359}, Case{360, 0}, Case{361, 1}, Case{-360, 0}, Case{719, 359},
          Case{720, 0}, Case{721, 1}, Case{-361, 359}, Case{-721, 359}, Case{3 * 360 + 7, 7},
          Case{-5 * 360 - 7, 353}, Case{kMax, 127}, Case{kMin, 232}, Case{kMax + kMax / 5, 296},
          Case{kMin + kMin / 5, 63}}) {
        EXPECT_EQ(wrapRotation(c.in), c.out) << c.in;
    }
}

// The period is 180, not 360: 270 and -270 both land on -90, and 300 - 360 gives -60.
TEST(DragArithmetic, AnyElevationComesIntoMinus90To89) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int64_t in;
        std::int32_t out;
    };
    for (const Case& c :
         {Case{0, 0}, Case{89, 89}, Case{90, -90}, Case{-90, -90}, Case{-91, 89}, Case{269, 89},
          Case{270, -90}, Case{300, -60}, Case{-270, -90}, Case{-271, 89}, Case{4 * 180 + 45, 45},
          Case{-4 * 180 - 45, -45}, Case{kMax, -53}, Case{kMin, 52}, Case{kMax + kMax / 5, -64},
          Case{kMin + kMin / 5, 63}}) {
        EXPECT_EQ(wrapElevation(c.in), c.out) << c.in;
    }
}

TEST(DragArithmetic, EqualsOneCorrectionWhereverThatSuffices) {
    int agreed = 0;
    // The walk goes past both ends of the ranges where one correction works. Those hold 1080
    // rotations and 540 elevations, so agreed ends at 1620.
    for (std::int64_t a = -1500; a <= 1500; ++a) {
        const std::int64_t r = rotationCorrectedOnce(a);
        if (r >= 0 && r <= 359) {
            EXPECT_EQ(wrapRotation(a), r) << a;
            ++agreed;
        }
        const std::int64_t e = elevationCorrectedOnce(a);
        if (e >= -90 && e <= 89) {
            EXPECT_EQ(wrapElevation(a), e) << a;
            ++agreed;
        }
    }
    EXPECT_GT(agreed, 1000);  // the ranges where one correction is enough were walked
}

TEST(DragArithmetic, TravelOfAnySizeNeitherOverflowsNorLeavesTheRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // The distance is 4294967295 pixels, which does not fit in 32 bits and must be widened before
    // the subtraction; a fifth of it is 858993459.
    EXPECT_EQ(travelDegrees(kMin, kMax), 858993459);
    EXPECT_EQ(travelDegrees(kMax, kMin), -858993459);

    DragRig rig;
    rig.link.rotation[0] = kMax;  // an angle read back far out of range
    rig.link.elevation[0] = kMin;
    rig.down(kMax, kMin);
    rig.move(kMin, kMax);  // the largest travel there is, both ways at once
    EXPECT_TRUE(rig.errors.empty());
    // The sum is 3006477106, which wraps to 106, so the second chart stands at 108.
    EXPECT_EQ(rig.rotation(0), wrapRotation(std::int64_t{kMax} + 858993459));
    EXPECT_EQ(rig.elevation(0), wrapElevation(std::int64_t{kMin} + 858993459));
    EXPECT_EQ(rig.rotation(1), (rig.rotation(0) + 2) % 360);
    EXPECT_EQ(rig.elevation(1), rig.elevation(0));
}

}  // namespace
}  // namespace ocutwin
