// The product's main window, made from its own form resource, linked to the stand-in in its own
// process, taken through 200 capture set-ups (with a re-link every tenth) and 1000 refresh ticks.
// The process's GDI objects, windows and kernel handles must end where they began, and the
// stand-in's count of live objects must be back at its baseline once the window has gone while
// the stand-in still runs.
#include <gtest/gtest.h>

#include <memory>

#include "MainFormSource.h"
#include "application.h"
#include "process_resources.h"
#include "standin_process.h"
#include "target_window.h"

namespace ocutwin::test {
namespace {

using testing::ResourceCounts;
using testing::resourceCountsNow;

constexpr int kSetUps = 200;
constexpr int kTicksPerSetUp = 5;
constexpr int kRelinkEvery = 10;

// Frame sizes the set-ups cycle through: ordinary, tiny, one pixel wide (half width 0, so the
// shift is not refused) and one row high, and taller than 2048 rows.
constexpr int kSizes[][2] = {{640, 400}, {161, 91}, {1, 300}, {300, 1}, {200, 2100}};
constexpr int kSizeCount = sizeof kSizes / sizeof kSizes[0];

// What a click on the form's button or a tick of its timer runs: the handler the form resource
// wired to it.
void click(TMainForm& form, const char* button) {
    dynamic_cast<TButton&>(*form.findControl(button)).onClick();
}
void tick(TMainForm& form, const char* timer) {
    form.findTimer(timer)->onTimer();
}

class MainFormLeakTest : public ::testing::Test {
  protected:
    void pump() {
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) app.processMessage(msg);
    }

    std::unique_ptr<TMainForm> shownForm() {
        auto form = std::make_unique<TMainForm>(app.handle());
        form->show();
        pump();
        return form;
    }

    // One set-up on the target at that size, the refresh then stopped so that only the ticks
    // called here compose (a real tick that failed would wait in an error box).
    void setUp(TMainForm& form, int width, int height) {
        target.placeInFront(width, height);
        pump();
        ASSERT_EQ(GetForegroundWindow(), target.handle());
        tick(form, "StartTimer");
        click(form, "StopBtn");
        const ViewerState& state = form.controller().state();
        ASSERT_EQ(state.Setup.ForegroundWnd, reinterpret_cast<WindowHandle>(target.handle()));
        RECT r{};
        GetWindowRect(target.handle(), &r);
        ASSERT_EQ(state.Setup.CaptureWidth, r.right - r.left);
        ASSERT_EQ(state.Setup.CaptureHeight, r.bottom - r.top);
        pump();
    }

    void ticks(TMainForm& form, int count) {
        for (int i = 0; i < count; ++i) tick(form, "LoopTimer");
        pump();
    }

    // Closes as the close box does (FormClose frees the capture), then destroys the window.
    void closeAndDestroy(std::unique_ptr<TMainForm>& form) {
        form->close();
        pump();
        form.reset();
        pump();
    }

    Application app;  // COM first
    testing::StandinProcess standin{{L"--window", L"700,0,200,150", L"--exit-after-ms", L"600000"}};
    TargetWindow target;
};

TEST_F(MainFormLeakTest, SetUpsAndTicksLeaveEveryCountAtItsBaseline) {
    // The first window, link and capture make what the process keeps for good: the DC cache,
    // fonts, the channel to the stand-in.
    {
        auto warm = shownForm();
        click(*warm, "StartStopButton");
        ASSERT_NO_FATAL_FAILURE(setUp(*warm, 640, 400));
        ticks(*warm, 3);
        closeAndDestroy(warm);
    }
    const int idleObjects = standin.liveObjects();
    const ResourceCounts idle = resourceCountsNow();

    auto form = shownForm();
    click(*form, "StartStopButton");
    ASSERT_NO_FATAL_FAILURE(setUp(*form, kSizes[0][0], kSizes[0][1]));
    ticks(*form, kTicksPerSetUp);
    const int linkedObjects = standin.liveObjects();
    const ResourceCounts running = resourceCountsNow();
    EXPECT_GT(linkedObjects, idleObjects) << "Start took no reference";
    EXPECT_GT(running.liveGdi, idle.liveGdi) << "the counts do not see the capture";
    EXPECT_GT(running.liveWindows, idle.liveWindows) << "the counts do not see the window";

    int ticked = kTicksPerSetUp;
    for (int cycle = 1; cycle <= kSetUps; ++cycle) {
        if (cycle % kRelinkEvery == 0) click(*form, "StartStopButton");
        const int* size = kSizes[cycle % kSizeCount];
        ASSERT_NO_FATAL_FAILURE(setUp(*form, size[0], size[1])) << "set-up " << cycle;
        ticks(*form, kTicksPerSetUp);
        ticked += kTicksPerSetUp;
    }
    EXPECT_GE(ticked, 1000);
    // The last set-up was of the first size again: one capture alive, as at the start.
    static_assert(kSetUps % kSizeCount == 0);
    EXPECT_EQ(resourceCountsNow(), running);
    EXPECT_EQ(standin.liveObjects(), linkedObjects);

    closeAndDestroy(form);
    EXPECT_EQ(resourceCountsNow(), idle);
    EXPECT_EQ(standin.liveObjects(), idleObjects);
    EXPECT_EQ(standin.exitCode(), static_cast<DWORD>(STILL_ACTIVE));
}

}  // namespace
}  // namespace ocutwin::test
