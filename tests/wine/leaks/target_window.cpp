#include "target_window.h"

#include "message_pump.h"

namespace ocutwin::test {
namespace {

constexpr wchar_t kClass[] = L"OcutwinLeakTarget";

}  // namespace

TargetWindow::TargetWindow() {
    ocutwin::testing::registerClassOnce(kClass, DefWindowProcW,
                                        reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    hwnd_ = CreateWindowExW(0, kClass, L"target", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
}

TargetWindow::~TargetWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void TargetWindow::placeInFront(int width, int height) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, width, height, SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd_);
}

}  // namespace ocutwin::test
