#include "timer.h"

#include "application.h"
#include "exceptions.h"
#include "shell_test_support.h"

#include <gtest/gtest.h>

namespace ocutwin {
namespace {

using testing::MessageBoxWatcher;
using testing::pumpFor;
using testing::pumpUntil;

TEST(Timer, StartsDisabledAndTicksOnceEnabled) {
    TTimer timer("T");
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000u);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(20);
    pumpFor(150);
    EXPECT_EQ(ticks, 0);
    timer.setEnabled(true);
    EXPECT_TRUE(pumpUntil([&] { return ticks >= 3; }, 5000));
    timer.setEnabled(false);
    const int stopped = ticks;
    pumpFor(150);
    EXPECT_EQ(ticks, stopped);
}

// Were the period restarted, enabling every 30 ms would keep a 300 ms timer from ever firing.
TEST(Timer, EnablingAnEnabledTimerDoesNotRestartItsPeriod) {
    TTimer timer("T");
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(300);
    timer.setEnabled(true);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 2000 && ticks == 0) {
        pumpFor(30);
        timer.setEnabled(true);
    }
    EXPECT_GT(ticks, 0);
}

// KillTimer leaves a WM_TIMER that is already queued; such a tick must not reach the handler.
// A fresh timer's first arming uses id 1, its second id 2.
TEST(Timer, QueuedTicksOfADisabledOrReArmedTimerAreDropped) {
    TTimer timer("T");
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(60000);
    timer.setEnabled(true);
    timer.setEnabled(false);
    PostMessageW(timer.handle(), WM_TIMER, 1, 0);
    pumpFor(50);
    EXPECT_EQ(ticks, 0) << "tick of a disabled timer";

    timer.setEnabled(true);
    PostMessageW(timer.handle(), WM_TIMER, 1, 0);
    pumpFor(50);
    EXPECT_EQ(ticks, 0) << "tick of an earlier arming";
    PostMessageW(timer.handle(), WM_TIMER, 2, 0);
    EXPECT_TRUE(pumpUntil([&] { return ticks == 1; }, 1000)) << "tick of the current arming";
}

TEST(Timer, ANewIntervalRestartsAnEnabledTimerAndZeroHoldsIt) {
    TTimer timer("T");
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(60000);
    timer.setEnabled(true);
    timer.setInterval(20);
    EXPECT_TRUE(pumpUntil([&] { return ticks >= 2; }, 5000));
    timer.setInterval(0);
    EXPECT_TRUE(timer.enabled());
    const int held = ticks;
    pumpFor(150);
    EXPECT_EQ(ticks, held);
}

TEST(Timer, AnErrorInTheHandlerIsShownAndTheTimerStaysAsTheHandlerSetIt) {
    Application app;
    TTimer once("Once");
    TTimer repeating("Repeating");
    int onceTicks = 0;
    int repeatingTicks = 0;
    once.onTimer = [&] {
        ++onceTicks;
        once.setEnabled(false);
        throw Exception("一回だけ");
    };
    int ticksUnderABox = 0;
    repeating.onTimer = [&] {
        ++repeatingTicks;
        if (testing::messageBoxShown()) {
            // Nested under the box of an earlier tick: stop before the boxes pile up.
            ++ticksUnderABox;
            repeating.setEnabled(false);
            return;
        }
        throw Exception("again");
    };
    once.setInterval(20);
    repeating.setInterval(20);
    // Each box stays up for a while, long enough for several more ticks to come due.
    const MessageBoxWatcher watcher({}, 150);
    once.setEnabled(true);
    ASSERT_TRUE(pumpUntil([&] { return onceTicks == 1; }, 5000));
    pumpFor(200);
    EXPECT_EQ(onceTicks, 1);
    EXPECT_FALSE(once.enabled());

    repeating.setEnabled(true);
    ASSERT_TRUE(pumpUntil([&] { return repeatingTicks >= 3 || ticksUnderABox > 0; }, 5000));
    EXPECT_EQ(ticksUnderABox, 0) << "a tick ran while the error box of an earlier one was up";
    EXPECT_TRUE(repeating.enabled());
    repeating.setEnabled(false);
    ASSERT_GE(watcher.boxes().size(), 2u);
    EXPECT_EQ(watcher.boxes()[0].text, L"一回だけ.");
    EXPECT_EQ(watcher.boxes()[1].text, L"again.");
}

}  // namespace
}  // namespace ocutwin
