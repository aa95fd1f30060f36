// The rectangle fixed at set-up, on the real screen: the captured window moves away after the
// set-up, and every later copy, of a tick or of a drag step, is still of the set-up's rectangle
// and shows what is there now.
#include <gtest/gtest.h>

#include "main_form_scene.h"

namespace ocutwin::test {
namespace {

constexpr int kWidth = kStandinRect.right - kStandinRect.left;
constexpr int kHeight = kStandinRect.bottom - kStandinRect.top;

TEST(MainWindowRectangle, EveryCopyAfterTheWindowMovedIsOfTheSetUpsRectangle) {
    MainFormScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.setUpOnTheStandin());
    const HWND window = scene.standin.window();
    SetWindowPos(window, nullptr, 0, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(scene.pumpUntil([&] {
        RECT r{};
        return GetWindowRect(window, &r) && r.top == 500;
    }));
    auto nowThere = scene.settledCopy(kStandinRect);
    auto moved = scene.settledCopy(ScreenRect{0, 500, kWidth, 500 + kHeight});
    ASSERT_GT(differences(*nowThere, *moved, kWidth / 2, kWidth, kHeight), 0)
        << "the window's new place shows what its old one shows";

    scene.screen.copies.clear();
    for (int i = 0; i < 3; ++i) scene.tick();
    scene.drag({20, 20}, {70, 20});
    ASSERT_TRUE(scene.standin.waitForLogLine("angles chart=2 rotation=12 elevation=15"));
    ASSERT_EQ(scene.screen.copies.size(), 4u);
    for (const ScreenCopy& copy : scene.screen.copies) {
        EXPECT_EQ(copy.from.left, kStandinRect.left);
        EXPECT_EQ(copy.from.top, kStandinRect.top);
        EXPECT_EQ(copy.from.right, kStandinRect.right);
        EXPECT_EQ(copy.from.bottom, kStandinRect.bottom);
        EXPECT_EQ(copy.intoLeft, 0);
        EXPECT_EQ(copy.intoTop, 0);
    }
    // The right half stays as copied: what the screen shows at the old place.
    EXPECT_EQ(differences(*scene.setup().Capture, *nowThere, kWidth / 2, kWidth, kHeight), 0);
}

}  // namespace
}  // namespace ocutwin::test
