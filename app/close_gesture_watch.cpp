#include "close_gesture_watch.h"

#include <windowsx.h>

#include "callback_guard.h"

namespace ocutwin {
namespace {

// The hooks run on the thread that set them; one window watches at a time.
CloseGestureWatch* gWatching = nullptr;

}  // namespace

CloseGestureWatch::CloseGestureWatch(HWND form, std::function<HWND()> quitButton,
                                     std::function<void()> onClose)
    : form_(form), quitButton_(std::move(quitButton)), onClose_(std::move(onClose)) {}

void CloseGestureWatch::eatStartClicks(std::function<HWND()> startButton,
                                       std::function<bool()> linking) {
    startButton_ = std::move(startButton);
    linking_ = std::move(linking);
}

CloseGestureWatch::~CloseGestureWatch() {
    end();
}

void CloseGestureWatch::begin() noexcept {
    if (gWatching) return;
    const HINSTANCE module = GetModuleHandleW(nullptr);
    mouse_ = HookHandle(SetWindowsHookExW(WH_MOUSE_LL, &CloseGestureWatch::mouseProc, module, 0));
    keyboard_ =
        HookHandle(SetWindowsHookExW(WH_KEYBOARD_LL, &CloseGestureWatch::keyboardProc, module, 0));
    pressedOn_ = Target::None;
    gWatching = this;
}

void CloseGestureWatch::end() noexcept {
    mouse_.reset();
    keyboard_.reset();
    if (gWatching == this) gWatching = nullptr;
}

CloseGestureWatch::Target CloseGestureWatch::targetAt(POINT pt) const {
    const HWND at = WindowFromPoint(pt);
    if (!at) return Target::None;
    const HWND quit = quitButton_ ? quitButton_() : nullptr;
    if (quit && at == quit && IsWindowVisible(quit) && IsWindowEnabled(quit)) return Target::Quit;
    // Our own window: the hit test is a direct call, not a wait on the queue.
    if (at == form_ && IsWindowEnabled(form_) &&
        SendMessageW(form_, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTCLOSE) {
        return Target::CloseBox;
    }
    return Target::None;
}

bool CloseGestureWatch::onStartButton(POINT pt) const {
    if (!startButton_ || !linking_ || !linking_()) return false;
    const HWND start = startButton_();
    return start && WindowFromPoint(pt) == start;
}

bool CloseGestureWatch::onMouse(WPARAM message, const MSLLHOOKSTRUCT& info) {
    const bool button =
        message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
    // Eaten before pressedOn_ is touched, so such a click neither starts nor finishes a close
    // click.
    if (button && onStartButton(info.pt)) return true;
    if (message == WM_LBUTTONDOWN) {
        pressedOn_ = targetAt(info.pt);
    } else if (message == WM_LBUTTONUP) {
        // A click: pressed and released on the same target, as a button takes it.
        const Target pressed = pressedOn_;
        // Cleared before the target is compared, so one press serves at most one release.
        pressedOn_ = Target::None;
        if (pressed != Target::None && targetAt(info.pt) == pressed) report();
    }
    return false;
}

void CloseGestureWatch::onKey(WPARAM message, const KBDLLHOOKSTRUCT& info) {
    // F4 comes as a system key only while Alt is held (Wine leaves LLKHF_ALTDOWN clear).
    if (message != WM_SYSKEYDOWN || info.vkCode != VK_F4) return;
    // The hook sees keys meant for other programs too; only those pressed while the form is in the
    // foreground count.
    if (GetForegroundWindow() == form_ && IsWindowEnabled(form_)) report();
}

void CloseGestureWatch::report() {
    if (reported_ || !onClose_) return;
    // Set before the callback runs, so a further gesture during it does not call it again.
    reported_ = true;
    onClose_();
}

LRESULT CALLBACK CloseGestureWatch::mouseProc(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && gWatching) {
        CloseGestureWatch* watch = gWatching;
        const auto& info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
        // Returning 1 keeps the event from its window; otherwise it goes on down the hook chain.
        if (guardCallback(false, [&] { return watch->onMouse(wp, info); })) return 1;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK CloseGestureWatch::keyboardProc(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && gWatching) {
        CloseGestureWatch* watch = gWatching;
        const auto& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
        // The result is not used: keys are watched but not eaten.
        guardCallback(0, [&] {
            watch->onKey(wp, info);
            return 0;
        });
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace ocutwin
