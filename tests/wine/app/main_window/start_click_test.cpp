// A click on "Start" that the system hands over only after the linking, with its own message
// time inside the linking, is part of that press: it must not link again. The click is posted
// to the button while the stand-in holds the linking in a call; COM's wait leaves it queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "main_form_scene.h"

namespace ocutwin::test {
namespace {

int linkings(const testing::StandinProcess& standin) {
    const std::vector<std::string> lines = standin.logLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("invoke ", 0) == 0 && l.find(" member=ActiveSheet ") != std::string::npos;
    }));
}

// A click as the button receives it from the system, stamped with the time of posting.
void postClick(HWND button) {
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST(MainWindowStartClick, AClickMadeDuringTheLinkingAndHandedOverAfterItDoesNotLinkAgain) {
    MainFormScene scene;
    const HWND start = scene.control("StartStopButton");
    ASSERT_TRUE(scene.standin.command("hang ActiveSheet"));
    bool hung = false;
    std::thread user([&] {
        hung = scene.standin.waitForLogLine("hang member=ActiveSheet");
        const DWORD clicked = GetTickCount();
        postClick(start);
        // The linking goes on well past the click's time, whatever the clocks round to.
        while (GetTickCount() - clicked < 50) Sleep(5);
        scene.standin.command("go-on");
    });
    scene.clickStart();
    user.join();
    ASSERT_TRUE(hung) << scene.standin.log();
    ASSERT_TRUE(scene.form->controller().state().ExcelApp);
    EXPECT_EQ(linkings(scene.standin), 1);
    MSG queued{};
    ASSERT_TRUE(PeekMessageW(&queued, start, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE))
        << "the click did not wait in the queue";

    scene.pump();  // the click, now
    EXPECT_EQ(linkings(scene.standin), 1) << "the click linked again";
    // The same click made now is a press of its own.
    postClick(start);
    scene.pump();
    EXPECT_EQ(linkings(scene.standin), 2);
}

}  // namespace
}  // namespace ocutwin::test
