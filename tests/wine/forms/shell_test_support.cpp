/*
 * Runs the thread's message queue for a bounded time and, alongside, reads and closes dialogs that
 * appear meanwhile. The watcher's constructor starts a thread timer, whose callback records the
 * visible box in gWatch and answers OK. A message box runs its own message loop inside the call
 * that shows it, and that loop dispatches the timer, so the box gets closed although its caller is
 * still blocked. The state is global because a timer callback is given no user pointer.
 */
#include "shell_test_support.h"

#include "application.h"

#include <memory>

namespace ocutwin::testing {

// The predicate is tried after each drain of the queue and before the clock, so a timeout of 0
// still handles what is waiting and tests once.
bool pumpUntil(const std::function<bool()>& pred, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (Application* app = Application::instance())
                app->processMessage(msg);
            else {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (pred()) return true;
        // Unsigned subtraction stays right when the tick count wraps to 0. With 5000 allowed and
        // 1200 gone, the wait below lasts at most 3800 ms.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

namespace {

struct WatchState {
    std::vector<HWND> watched;
    std::vector<SeenBox> boxes;
    DWORD holdMs = 0;
    HWND holding = nullptr;
    DWORD heldSince = 0;
    UINT_PTR timer = 0;
};
std::unique_ptr<WatchState> gWatch;

BOOL CALLBACK findBox(HWND w, LPARAM out) {
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

struct BoxParts {
    std::wstring text;
    bool errorIcon = false;
    int buttons = 0;
    bool ok = false;
};

BOOL CALLBACK readPart(HWND w, LPARAM out) {
    auto* parts = reinterpret_cast<BoxParts*>(out);
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    const std::wstring name(cls);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    if (_wcsicmp(cls, L"Static") == 0) {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            const auto icon = reinterpret_cast<HICON>(SendMessageW(w, STM_GETICON, 0, 0));
            parts->errorIcon = icon && icon == LoadIconW(nullptr, IDI_HAND);
        } else {
            wchar_t text[512] = {};
            GetWindowTextW(w, text, 512);
            // An empty static leaves the text found before it; of several with text the last wins.
            if (text[0]) parts->text = text;
        }
    } else if (_wcsicmp(cls, L"Button") == 0 && IsWindowVisible(w)) {
        ++parts->buttons;
        if (GetDlgCtrlID(w) == IDOK) parts->ok = true;
    }
    return TRUE;
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (!gWatch) return;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &findBox, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    // The hold counts from the first tick that sees the box; with holdMs 0 that same tick reads
    // and closes it.
    if (box != gWatch->holding) {
        gWatch->holding = box;
        gWatch->heldSince = GetTickCount();
    }
    if (GetTickCount() - gWatch->heldSince < gWatch->holdMs) return;
    // Forgotten before closing, so a later box that gets the same handle value starts a hold of
    // its own.
    gWatch->holding = nullptr;
    SeenBox seen;
    wchar_t caption[256] = {};
    GetWindowTextW(box, caption, 256);
    seen.caption = caption;
    seen.owner = GetWindow(box, GW_OWNER);
    BoxParts parts;
    EnumChildWindows(box, &readPart, reinterpret_cast<LPARAM>(&parts));
    seen.text = parts.text;
    seen.errorIcon = parts.errorIcon;
    seen.okOnly = parts.buttons == 1 && parts.ok;
    for (HWND w : gWatch->watched) seen.watchedEnabled.push_back(IsWindowEnabled(w) != FALSE);
    gWatch->boxes.push_back(seen);
    // Sent: OK hides the box at once, so the next tick cannot read it again.
    SendMessageW(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

bool messageBoxShown() {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &findBox, reinterpret_cast<LPARAM>(&box));
    return box != nullptr;
}

MessageBoxWatcher::MessageBoxWatcher(std::vector<HWND> watched, DWORD holdMs) {
    gWatch = std::make_unique<WatchState>();
    gWatch->watched = std::move(watched);
    gWatch->holdMs = holdMs;
    gWatch->timer = SetTimer(nullptr, 0, 30, &onTick);
}

MessageBoxWatcher::~MessageBoxWatcher() {
    KillTimer(nullptr, gWatch->timer);
    gWatch.reset();
}

// The reference points into gWatch and ends with the watcher.
const std::vector<SeenBox>& MessageBoxWatcher::boxes() const {
    return gWatch->boxes;
}

}  // namespace ocutwin::testing
