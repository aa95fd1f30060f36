/*
 * Builds the scene of real windows that the dock tests run on, and plays mouse and keyboard input
 * into it. The thread that creates the windows must also pump their messages, so waiting is done
 * by pumping until a condition holds or a time limit passes. Scripted input runs on a second
 * thread while the first one pumps, and the two meet again when the script has ended. The form and
 * its controls record what reaches them in public counters, which a test reads from the window
 * thread.
 */
#include "dock_fixture.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace ocutwin::test {

namespace {
constexpr wchar_t kFormClass[] = L"OcutwinDockTestForm";

DWORD ticks() {
    return GetTickCount();
}
}  // namespace

TestForm::TestForm(int width, int height) {
    registerClass(kFormClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE));
    create(kFormClass, L"Dock test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 60, 80,
           width, height, nullptr);
}

void TestForm::onCloseRequest() {
    ++closeRequests;  // the test decides when the form goes
}

void TestForm::onCommand(WORD, WORD code, HWND control) {
    commands.push_back(Command{code, control});
}

// The bounds message is consumed only when a handler is installed. Until DockScene sets one, such
// messages go on to the base class. Edit colour requests are counted and still get the base
// class's answer.
LRESULT TestForm::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CTLCOLOREDIT) ++editColourRequests;
    if (msg == childBoundsChangedMessage() && onChildBoundsChanged) {
        onChildBoundsChanged(reinterpret_cast<HWND>(wp));
        return 0;
    }
    return WindowBase::onMessage(msg, wp, lp);
}

TestControl::TestControl(const wchar_t* className, const wchar_t* text, DWORD style, HWND parent,
                         int x, int y, int width, int height) {
    createSystem(className, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, x, y, width,
                 height, parent);
}

// Only BN_CLICKED counts as a click. The codes an EDIT sends, such as those for focus or changed
// text, return false and leave the counter alone.
bool TestControl::onCommandNotification(WORD code) {
    if (code != BN_CLICKED) return false;
    ++clicks;
    return true;
}

LRESULT TestControl::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_KEYDOWN) ++keyDowns;
    return WindowBase::onMessage(msg, wp, lp);
}

// Members are built in the order the struct declares them, and each one needs the handle of an
// earlier one: the dock needs the form, the tool window the dock, the controls the tool window's
// client. Reordering the declarations would pass handles that do not exist yet.
DockScene::DockScene(int formWidth, int formHeight)
    : form(formWidth, formHeight),
      dock(CreateArgs{"Dock971", form.handle()}),
      tool(dock, CreateArgs{"ToolWindow971", dock.handle(), 0, 0, 572, 32}, L"ToolWindow971"),
      button(L"BUTTON", L"Start", BS_PUSHBUTTON, tool.clientHandle(), 0, 0, 89, 32),
      edit(L"EDIT", L"30", WS_BORDER | ES_AUTOHSCROLL, tool.clientHandle(), 272, 3, 49, 20),
      mainEdit(L"EDIT", L"", WS_BORDER, form.handle(), 0, 0, 200, 20) {
    // As the dock asks the real form: by a height of its own.
    form.onChildBoundsChanged = [this](HWND child) {
        // A move or a change of width leaves the height as it was last laid out and is ignored, so
        // layoutRequests counts height changes alone.
        if (child != dock.handle() || dock.height() == laidOutDockHeight_) return;
        ++layoutRequests;
        layout();
    };
    layout();
    UpdateWindow(form.handle());
    // Injected keys go to the foreground window, so input tests depend on this. The failure is
    // recorded without stopping the constructor.
    if (!activate(form.handle())) ADD_FAILURE() << "the test form did not come to the front";
    SetFocus(mainEdit.handle());
    pumpPending();
}

void DockScene::layout() {
    RECT r{};
    GetClientRect(form.handle(), &r);
    // The dock's own height is handed back to it unchanged; the form decides only the position and
    // the width.
    dock.setBounds(0, 0, r.right, dock.height());
    laidOutDockHeight_ = dock.height();
    SetWindowPos(mainEdit.handle(), nullptr, 0, dock.height() + 40, 200, 20,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void pumpPending() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps before each check, so done() sees the effect of messages already queued, and it is asked
// at least once even with a limit of 0.
bool pumpUntil(const std::function<bool()>& done, DWORD limitMs) {
    const DWORD start = ticks();
    for (;;) {
        pumpPending();
        if (done()) return true;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps round to
        // zero.
        if (ticks() - start > limitMs) return false;
        // Wakes on new input or after 10 ms, so a condition that changes without a message, such
        // as a flag set by another thread, is still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

bool activate(HWND window) {
    SetForegroundWindow(window);
    SetActiveWindow(window);
    return pumpUntil(
        [&] { return GetForegroundWindow() == window && GetActiveWindow() == window; });
}

POINT toScreen(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

RECT windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT clientRectOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // Maps the rectangle as two points, its top left and bottom right corners.
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE clientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

// Asks the window about a grid of points and returns the middle of the box around all matches, or
// (-1, -1) when none matches. The middle is sure to lie in the area only if the area is a solid
// rectangle.
POINT hitPoint(HWND window, LRESULT code) {
    const RECT r = windowRect(window);
    // Starts inside out, so the first match sets all four edges, and a search without a match
    // leaves left at or beyond right.
    RECT found{r.right, r.bottom, r.left, r.top};
    // Every other pixel is fine enough for the middle of a caption or a button.
    for (int y = r.top; y < r.bottom; y += 2) {
        for (int x = r.left; x < r.right; x += 2) {
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != code) continue;
            found.left = std::min<LONG>(found.left, x);
            found.top = std::min<LONG>(found.top, y);
            found.right = std::max<LONG>(found.right, x + 1);
            found.bottom = std::max<LONG>(found.bottom, y + 1);
        }
    }
    if (found.left >= found.right) return POINT{-1, -1};
    return POINT{(found.left + found.right) / 2, (found.top + found.bottom) / 2};
}

void InputScript::moveTo(POINT p) {
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Scales with rounding to the nearest unit: on a screen 1024 wide, x = 512 becomes 32768.
    in.mi.dx = static_cast<LONG>((p.x * 65536LL + w / 2) / w);
    in.mi.dy = static_cast<LONG>((p.y * 65536LL + h / 2) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    POINT now{};
    GetCursorPos(&now);
    // Scaling can land a pixel off, so the position is read back and corrected.
    if (now.x != p.x || now.y != p.y) SetCursorPos(p.x, p.y);
    Sleep(5);
}

void InputScript::glideTo(POINT target, int steps) {
    POINT from{};
    GetCursorPos(&from);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target. From 0 to
        // 100 in 8 steps, x runs 12, 25, 37 and so on to 100.
        moveTo(POINT{from.x + (target.x - from.x) * i / steps,
                     from.y + (target.y - from.y) * i / steps});
    }
}

void InputScript::leftDown() {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof in);
}

void InputScript::leftUp() {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

void InputScript::key(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
    Sleep(5);
}

// GetAsyncKeyState is negative while the key is down. After ten attempts it returns without
// reporting that the key did not hold.
void InputScript::pressModifierAtRest(WORD vk) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        Sleep(100);  // lets the last pointer move's X events through first
        key(vk, true);
        if (GetAsyncKeyState(vk) < 0) return;
    }
}

bool InputScript::waitForCapture(bool held) {
    const DWORD start = ticks();
    for (;;) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        // GetCapture would report only the calling thread's capture, and this runs on the script's
        // thread, so the window thread's state is queried by its id.
        if (GetGUIThreadInfo(uiThread_, &info) && (info.hwndCapture != nullptr) == held)
            return true;
        if (ticks() - start > 5000) return false;
        Sleep(5);
    }
}

bool playInput(const std::function<void(InputScript&)>& script) {
    std::atomic<bool> finished{false};
    // Takes the id here, on the window thread; inside the player it would name the wrong thread.
    InputScript input(GetCurrentThreadId());
    std::thread player([&] {
        script(input);
        finished = true;
    });
    const bool ended = pumpUntil([&] { return finished.load(); }, 20000);
    // The player uses input, script and finished by reference, so it must end before this function
    // returns, even after the time limit has passed.
    player.join();
    // Handles input that the script sent just before it ended, so the caller can check its effects
    // at once.
    pumpPending();
    return ended;
}

}  // namespace ocutwin::test
