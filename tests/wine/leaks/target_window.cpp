/*
 * Makes a 64 by 64 popup that is visible from construction, then on request resizes it at the
 * screen origin and asks for the foreground.
 */
#include "target_window.h"

namespace ocutwin::test {
namespace {
constexpr wchar_t kClass[] = L"OcutwinLeakTarget";
}  // namespace

TargetWindow::TargetWindow() {
    // A system colour index plus one is accepted in place of a brush handle, so none is created
    // here.
    registerClass(kClass, 0, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    create(kClass, L"target", WS_POPUP, 0, 0, 0, 64, 64, nullptr);
    ShowWindow(handle(), SW_SHOWNORMAL);
}

void TargetWindow::placeInFront(int width, int height) {
    SetWindowPos(handle(), HWND_TOP, 0, 0, width, height, SWP_SHOWWINDOW);
    SetForegroundWindow(handle());
}

}  // namespace ocutwin::test
