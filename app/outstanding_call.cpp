#include "outstanding_call.h"

#include <memory>

namespace ocutwin {
namespace {

// The process ends this long after a close that waits for a call.
constexpr DWORD kGraceMs = 3000;

BOOL CALLBACK hideWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
    return TRUE;
}

}  // namespace

void OutstandingCall::watch(TForm& form, TControl& quit, TControl& start) {
    form_ = form.handle();
    closeWatch_ = std::make_unique<CloseGestureWatch>(
        form_, [&quit] { return quit.handle(); }, [&form] { form.close(); });
    closeWatch_->eatStartClicks([&start] { return start.handle(); },
                                [this] { return controller_.linking(); });
    // Posted, so that the controller is out of its handler by the time the close comes back.
    controller_.setCloseRequest([this] { PostMessageW(form_, WM_CLOSE, 0, 0); });
    controller_.setCallsOutListener([this](bool out) { callsOut(out); });
}

void OutstandingCall::formClose(CloseAction& action) {
    if (controller_.FormClose()) return;
    action = CloseAction::None;
    leave();
}

void OutstandingCall::callsOut(bool out) noexcept {
    if (!closeWatch_) return;
    if (out) {
        closeWatch_->begin();
    } else {
        closeWatch_->end();
    }
}

void OutstandingCall::leave() noexcept {
    EnumThreadWindows(GetCurrentThreadId(), &hideWindow, 0);
    exitDeadline_.arm(kGraceMs);
}

}  // namespace ocutwin
