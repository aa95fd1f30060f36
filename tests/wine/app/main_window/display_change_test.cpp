// WM_DISPLAYCHANGE reaching the real main window after a set-up: the next tick copies the part
// of the fixed rectangle that lies on the new virtual screen. The test display cannot change,
// so the screen port reports the new one.
#include <gtest/gtest.h>

#include "main_form_scene.h"

namespace ocutwin::test {
namespace {

TEST(MainWindowDisplayChange, TheNextTickCopiesWhatLiesOnTheNewVirtualScreen) {
    MainFormScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.setUpOnTheStandin());
    const ScreenRect real = scene.screen.virtualScreen();
    EXPECT_EQ(scene.setup().VirtualScreen.left, real.left);
    EXPECT_EQ(scene.setup().VirtualScreen.right, real.right);

    // The screen now begins 200 pixels further right: the left 200 columns of the stand-in's
    // window are off it.
    const ScreenRect shrunk{200, 0, real.right, real.bottom};
    scene.screen.virtualArea = shrunk;
    SendMessageW(scene.form->handle(), WM_DISPLAYCHANGE, 32,
                 MAKELPARAM(shrunk.right - shrunk.left, shrunk.bottom - shrunk.top));
    scene.screen.copies.clear();
    scene.tick();
    ASSERT_EQ(scene.screen.copies.size(), 1u);
    const ScreenCopy& copy = scene.screen.copies.front();
    EXPECT_EQ(copy.from.left, 200);
    EXPECT_EQ(copy.from.top, 0);
    EXPECT_EQ(copy.from.right, 640);
    EXPECT_EQ(copy.from.bottom, 480);
    EXPECT_EQ(copy.intoLeft, 200);
    EXPECT_EQ(copy.intoTop, 0);
    // The red of a preview column comes from 30 columns to its right: black where that lies
    // off the screen, the stand-in's light sheet where it is on it.
    CaptureBuffer& frame = *scene.setup().Capture;
    EXPECT_EQ(frame.row(240)[4 * 100 + 2], 0) << "red from column 130, off the screen";
    EXPECT_GT(frame.row(1)[4 * 200 + 2], 200) << "red from column 230, on it";
}

}  // namespace
}  // namespace ocutwin::test
