// A drag step over the real main window against a stand-in whose message loop takes no paint of
// its own: the turned charts reach the screen only when the step asks for their paint, so the
// step's copy shows them only if it did.
#include <gtest/gtest.h>

#include "main_form_scene.h"

namespace ocutwin::test {
namespace {

constexpr int kHalf = (kStandinRect.right - kStandinRect.left) / 2;
constexpr int kHeight = kStandinRect.bottom - kStandinRect.top;

TEST(MainWindowDragStep, TheStepsCopyShowsWhatThePaintItAskedForDrew) {
    MainFormScene scene({L"--paint-when-asked"});
    ASSERT_NO_FATAL_FAILURE(scene.setUpOnTheStandin());
    scene.tick();
    auto before = scene.settledCopy(kStandinRect);
    CaptureBuffer& copy = *scene.setup().Capture;
    // The mix leaves the right half (chart 2) as copied.
    ASSERT_EQ(differences(copy, *before, kHalf, 2 * kHalf, kHeight), 0);

    scene.drag({20, 20}, {70, 20});
    ASSERT_TRUE(scene.standin.waitForLogLine("angles chart=2 rotation=12 elevation=15"))
        << scene.standin.log();
    EXPECT_GT(differences(copy, *before, kHalf, 2 * kHalf, kHeight), 0)
        << "the step copied the chart as it was before its puts";
    // What the paint draws, once the stand-in has been made to paint by this test.
    RedrawWindow(scene.standin.window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto painted = scene.settledCopy(kStandinRect);
    EXPECT_EQ(differences(copy, *painted, kHalf, 2 * kHalf, kHeight), 0);
}

}  // namespace
}  // namespace ocutwin::test
