/*
 * Binds Win32 windows to C++ objects and turns their messages into calls of virtual hooks. A
 * message enters through ownProc (our classes) or subclassProc (system controls), which find the
 * object and call dispatch; that runs onMessage under guardCallback, and route picks the hook.
 * onMessage keeps a Delivery on its stack and points the thread's delivery_ at it, so a hook can
 * call passOn to run the class's own procedure and have that result answer the message. hwnd_ is
 * non-null just while the window is bound, and is cleared at WM_NCDESTROY or by the destructor.
 */
#include "window_base.h"

#include "app_icon.h"
#include "callback_guard.h"
#include "exceptions.h"

#include <commctrl.h>
#include <windowsx.h>

namespace ocutwin {

namespace {
// Set on both kinds of window, since dispatch gets just a control's HWND and cannot know whether
// its class has our extra bytes; a window without the property is a foreign one.
constexpr wchar_t kSelfProp[] = L"ocutwin.window";
// Together with subclassProc this identifies the subclass, so setting and removing it must use the
// same value.
constexpr UINT_PTR kSubclassId = 1;
// Our own classes keep the object in the window's extra bytes too: read for every message, and
// unlike a property (a server request under Wine) read without leaving the process.
constexpr int kSelfSlot = 0;

// Null until WM_NCCREATE binds the window, because Windows zeroes the extra bytes, and null again
// once it is unbound. Valid for our own classes only.
WindowBase* boundObject(HWND hwnd) {
    return reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, kSelfSlot));
}

void bindObject(HWND hwnd, WindowBase* self) {
    SetWindowLongPtrW(hwnd, kSelfSlot, reinterpret_cast<LONG_PTR>(self));
}

// Classes are looked up, registered and instantiated under this one handle, that of the
// executable; a different one at any of these steps would miss the class.
HINSTANCE moduleInstance() {
    return GetModuleHandleW(nullptr);
}

// The MK_ flags a mouse message would carry now.
WPARAM keysDown() {
    const struct {
        int key;
        WPARAM flag;
    } keys[] = {{VK_SHIFT, MK_SHIFT},
                {VK_CONTROL, MK_CONTROL},
                {VK_LBUTTON, MK_LBUTTON},
                {VK_RBUTTON, MK_RBUTTON},
                {VK_MBUTTON, MK_MBUTTON}};
    WPARAM down = 0;
    // A negative GetKeyState means the key is down. It reports the state as of the messages this
    // thread has taken from its queue, not the hardware's state at this instant.
    for (const auto& k : keys)
        if (GetKeyState(k.key) < 0) down |= k.flag;
    return down;
}

HWND createWindow(DWORD exStyle, const wchar_t* className, const std::wstring& text, DWORD style,
                  int x, int y, int width, int height, HWND parent, HMENU id, void* self) {
    const HWND hwnd = CreateWindowExW(exStyle, className, text.c_str(), style, x, y, width, height,
                                      parent, id, moduleInstance(), self);
    // Also reached when onCreate threw: dispatch then answers WM_CREATE with -1, and
    // CreateWindowExW destroys the window and returns null.
    if (!hwnd) throw Exception("CreateWindowEx failed");
    return hwnd;
}
}  // namespace

// Example: a double-click of the left button with Ctrl held gives Ctrl (4) + Left (8) + Double
// (64) = 76.
unsigned shiftStateOf(WPARAM keys, bool doubleClick) {
    unsigned state = 0;
    if (keys & MK_SHIFT) state |= shift_state::Shift;
    if (keys & MK_CONTROL) state |= shift_state::Ctrl;
    if (keys & MK_LBUTTON) state |= shift_state::Left;
    if (keys & MK_RBUTTON) state |= shift_state::Right;
    if (keys & MK_MBUTTON) state |= shift_state::Middle;
    if (GetKeyState(VK_MENU) < 0) state |= shift_state::Alt;
    if (doubleClick) state |= shift_state::Double;
    return state;
}

unsigned currentShiftState() {
    return shiftStateOf(keysDown());
}

POINT pointOf(LPARAM lp) {
    // The macros sign-extend each 16-bit half: an lParam of 0x0005FFFE is the point (-2, 5), where
    // LOWORD would give 65534 for x.
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

POINT messageScreenPoint() {
    // Signed halves here too, as monitors left of or above the primary one have negative screen
    // coordinates.
    const DWORD at = GetMessagePos();
    return POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

// Relies on the member order: ps_ is zeroed before dc_'s initialiser lets BeginPaint fill it. With
// dc_ declared first, the zeroing would wipe the paint data.
PaintScope::PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &ps_)) {}

PaintScope::~PaintScope() {
    EndPaint(window_, &ps_);
}

// The message in hand while its hook runs; passOn answers it here.
struct WindowBase::Delivery {
    WindowBase* window;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    // While false, result means nothing and the value from route answers the message.
    bool passedOn = false;
    LRESULT result = 0;
};

// Does nothing when the window has already gone, since WM_NCDESTROY cleared hwnd_. When it does
// destroy the window, the object is unbound by then, so onDestroyed is not called.
WindowBase::~WindowBase() {
    if (hwnd_) {
        HWND hwnd = hwnd_;
        // Unbind first so that messages sent during destruction do not reach a half-destroyed
        // object.
        RemovePropW(hwnd, kSelfProp);
        if (subclassed_) {
            RemoveWindowSubclass(hwnd, &WindowBase::subclassProc, kSubclassId);
        } else {
            bindObject(hwnd, nullptr);
        }
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

void WindowBase::registerClass(const wchar_t* className, UINT style, HBRUSH background,
                               HCURSOR cursor, ClassIcon icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // The first registration of a name wins: later calls with another style, background, cursor or
    // icon change nothing.
    if (GetClassInfoExW(moduleInstance(), className, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &WindowBase::ownProc;
    // Room for the pointer at kSelfSlot; boundObject and bindObject depend on it.
    wc.cbWndExtra = sizeof(WindowBase*);
    wc.hInstance = moduleInstance();
    wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    if (icon == ClassIcon::Application) {
        wc.hIcon = applicationIcons().large;
        wc.hIconSm = applicationIcons().small;
    }
    if (!RegisterClassExW(&wc)) throw Exception("RegisterClassEx failed");
}

void WindowBase::create(const wchar_t* className, const std::wstring& text, DWORD style,
                        DWORD exStyle, int x, int y, int width, int height, HWND parent,
                        HMENU idOrMenu) {
    // ownProc has already set hwnd_ during WM_NCCREATE, so handle() works inside onCreate, before
    // this assignment.
    hwnd_ =
        createWindow(exStyle, className, text, style, x, y, width, height, parent, idOrMenu, this);
}

void WindowBase::createSystem(const wchar_t* className, const std::wstring& text, DWORD style,
                              DWORD exStyle, int x, int y, int width, int height, HWND parent,
                              HMENU id) {
    const HWND hwnd =
        createWindow(exStyle, className, text, style, x, y, width, height, parent, id, nullptr);
    if (!SetWindowSubclass(hwnd, &WindowBase::subclassProc, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(this))) {
        // hwnd_ is not set yet, so the destructor would not find this window; it has to be
        // destroyed here.
        DestroyWindow(hwnd);
        throw Exception("SetWindowSubclass failed");
    }
    hwnd_ = hwnd;
    subclassed_ = true;
    // For the notifications the control sends its parent (dispatch).
    SetPropW(hwnd, kSelfProp, this);
}

// The defaults: what the class would have done.
bool WindowBase::onEraseBackground(HDC) {
    // Once passOn has run, the false below is not the answer: onMessage returns the class
    // procedure's result instead.
    passOn();
    return false;
}
void WindowBase::onSize(int, int) {
    passOn();
}
// An override that does not pass the message on gets no onSize for the change, because it is the
// default procedure that sends WM_SIZE.
void WindowBase::onWindowPosChanged(const WINDOWPOS&) {
    passOn();
}
void WindowBase::onMouseButtonDown(MouseButton, POINT, unsigned) {
    passOn();
}
void WindowBase::onMouseButtonUp(MouseButton, POINT, unsigned) {
    passOn();
}
void WindowBase::onMouseMotion(POINT, unsigned) {
    passOn();
}
void WindowBase::onCaptureLost() {
    passOn();
}
void WindowBase::onWheel(int, bool) {
    passOn();
}
void WindowBase::onScroll(int, WORD) {
    passOn();
}
void WindowBase::onTick(UINT_PTR) {
    passOn();
}
void WindowBase::onCloseRequest() {
    passOn();
}
void WindowBase::onActivate(bool, bool, HWND) {
    passOn();
}
void WindowBase::onSysCommand(UINT) {
    passOn();
}
void WindowBase::onCommand(WORD, WORD, HWND) {
    passOn();
}

// Deliveries nest: passing on WM_WINDOWPOSCHANGED makes DefWindowProc send WM_SIZE, which enters
// here again with its own Delivery, and Restore then puts the outer one back. An onMessage
// override that acts before calling this base has no Delivery for its message yet, so it must use
// defaultProc rather than passOn.
LRESULT WindowBase::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    Delivery delivery{this, msg, wp, lp};
    // Restored however the hook ends; `this` may be gone by then.
    struct Restore {
        Delivery* outer;
        ~Restore() { delivery_ = outer; }
    } restore{delivery_};
    delivery_ = &delivery;
    const LRESULT result = route(msg, wp, lp);
    // Reads locals only, so it holds even when the hook deleted this object.
    return delivery.passedOn ? delivery.result : result;
}

LRESULT WindowBase::defaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    // DefSubclassProc goes on to the next subclass or the control's own procedure; DefWindowProcW
    // would skip the control's behaviour.
    if (subclassed_) return DefSubclassProc(hwnd_, msg, wp, lp);
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

thread_local WindowBase::Delivery* WindowBase::delivery_ = nullptr;

void WindowBase::passOn() {
    Delivery* d = delivery_;
    // A hook of another window, or code outside any hook, has no message of this window to hand
    // on: a mistake that must not pass silently.
    if (!d || d->window != this) throw Exception("passOn outside a delivery to this window");
    // Once is enough; and a window its hook destroyed has no class left to ask.
    if (d->passedOn || !hwnd_) return;
    d->passedOn = true;
    // Passes the original parameters, whatever the hook was given. d lies in onMessage's frame, so
    // storing the result is fine even if the call ends this object.
    d->result = defaultProc(d->msg, d->wp, d->lp);
}

LRESULT WindowBase::routeMouse(UINT msg, WPARAM wp, LPARAM lp) {
    enum class Kind { Down, DoubleClick, Up };
    static constexpr struct {
        UINT msg;
        MouseButton button;
        Kind kind;
    } buttons[] = {
        {WM_LBUTTONDOWN, MouseButton::Left, Kind::Down},
        {WM_LBUTTONDBLCLK, MouseButton::Left, Kind::DoubleClick},
        {WM_LBUTTONUP, MouseButton::Left, Kind::Up},
        {WM_RBUTTONDOWN, MouseButton::Right, Kind::Down},
        {WM_RBUTTONDBLCLK, MouseButton::Right, Kind::DoubleClick},
        {WM_RBUTTONUP, MouseButton::Right, Kind::Up},
        {WM_MBUTTONDOWN, MouseButton::Middle, Kind::Down},
        {WM_MBUTTONDBLCLK, MouseButton::Middle, Kind::DoubleClick},
        {WM_MBUTTONUP, MouseButton::Middle, Kind::Up},
    };
    const POINT at = pointOf(lp);
    if (msg == WM_MOUSEMOVE) {
        onMouseMotion(at, shiftStateOf(wp));
        return 0;
    }
    for (const auto& b : buttons) {
        if (b.msg != msg) continue;
        // A double-click is a button-down with the Double bit.
        if (b.kind == Kind::Up)
            onMouseButtonUp(b.button, at, shiftStateOf(wp));
        else
            onMouseButtonDown(b.button, at, shiftStateOf(wp, b.kind == Kind::DoubleClick));
        return 0;
    }
    return defaultProc(msg, wp, lp);
}

LRESULT WindowBase::route(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            onCreate();
            return 0;
        case WM_PAINT: {
            // BeginPaint here would validate the update region and leave the system control
            // nothing to paint.
            if (subclassed_) return defaultProc(msg, wp, lp);
            // A scope object, so EndPaint also runs when onPaint throws.
            const PaintScope scope(hwnd_);
            if (scope.dc()) onPaint(scope.dc(), scope.dirty());
            return 0;
        }
        case WM_ERASEBKGND:
            return onEraseBackground(reinterpret_cast<HDC>(wp)) ? 1 : 0;
        case WM_SIZE:
            if (wp == SIZE_MINIMIZED) return defaultProc(msg, wp, lp);
            onSize(LOWORD(lp), HIWORD(lp));
            return 0;
        case WM_WINDOWPOSCHANGED:
            onWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(lp));
            return 0;
        case WM_CAPTURECHANGED:
            // lp is the window gaining the capture; taking it again for the same window is no
            // loss. ReleaseCapture by this window does reach onCaptureLost, so an override must
            // tell its own release from a real loss.
            if (reinterpret_cast<HWND>(lp) == hwnd_) return defaultProc(msg, wp, lp);
            onCaptureLost();
            return 0;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            onWheel(GET_WHEEL_DELTA_WPARAM(wp), msg == WM_MOUSEHWHEEL);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // A scroll bar control's notification has no hook.
            if (lp != 0) return defaultProc(msg, wp, lp);
            // The 16-bit thumb position in the high word is not handed on; a hook that needs the
            // position must ask the bar for it.
            onScroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wp));
            return 0;
        case WM_TIMER:
            onTick(wp);
            return 0;
        case WM_CLOSE:
            onCloseRequest();
            return 0;
        case WM_ACTIVATE:
            onActivate(LOWORD(wp) != WA_INACTIVE, HIWORD(wp) != 0, reinterpret_cast<HWND>(lp));
            return 0;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits itself: dragging by the caption arrives as 0xF012 and
            // becomes SC_MOVE (0xF010).
            onSysCommand(static_cast<UINT>(wp & 0xFFF0));
            return 0;
        case WM_COMMAND:
            onCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
            return 0;
        default:
            // The range holds WM_MOUSEMOVE and the nine left, right and middle button messages;
            // the wheel lies beyond it and has its cases above.
            if (msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK) return routeMouse(msg, wp, lp);
            return defaultProc(msg, wp, lp);
    }
}

LRESULT WindowBase::dispatch(WindowBase* self, UINT msg, WPARAM wp, LPARAM lp) {
    HWND hwnd = self->hwnd_;
    if (msg == WM_COMMAND && lp != 0) {
        // Notifications go back to the control that sent them (also when the dialog keys of
        // the message loop send a button's click to the top-level window).
        auto* control = static_cast<WindowBase*>(GetPropW(reinterpret_cast<HWND>(lp), kSelfProp));
        // The true passed to guardCallback makes a handler that failed count as handled, so the
        // parent does not act on the same click as well.
        if (control && control != self &&
            guardCallback<bool>(true, [&] { return control->onCommandNotification(HIWORD(wp)); }))
            return 0;
    }
    // A creation whose hook failed does not go on.
    const LRESULT onError = msg == WM_CREATE ? -1 : 0;
    const LRESULT result =
        guardCallback<LRESULT>(onError, [&] { return self->onMessage(msg, wp, lp); });
    // The last message of the window. The handle is cleared before onDestroyed, and self is not
    // touched after it.
    if (msg == WM_NCDESTROY) {
        RemovePropW(hwnd, kSelfProp);
        if (!self->subclassed_) bindObject(hwnd, nullptr);
        self->hwnd_ = nullptr;
        guardCallback<bool>(false, [&] {
            self->onDestroyed();
            return true;
        });
    }
    return result;
}

LRESULT CALLBACK WindowBase::ownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<WindowBase*>(cs->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            bindObject(hwnd, self);
            // For the notifications it sends its parent (dispatch).
            SetPropW(hwnd, kSelfProp, self);
        }
    }
    WindowBase* const self = boundObject(hwnd);
    // Covers messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, and those sent while the
    // destructor destroys the window.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return dispatch(self, msg, wp, lp);
}

LRESULT CALLBACK WindowBase::subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                          DWORD_PTR self) {
    auto* window = reinterpret_cast<WindowBase*>(self);
    // Handled here without dispatch, so onMessage of a subclassed control never sees WM_NCDESTROY;
    // onDestroyed is its place to react. It runs last, after the class has finished with the
    // window.
    if (msg == WM_NCDESTROY) {
        // Hand the window back to its class before it goes.
        RemoveWindowSubclass(hwnd, &WindowBase::subclassProc, id);
        RemovePropW(hwnd, kSelfProp);
        window->hwnd_ = nullptr;
        window->subclassed_ = false;
        const LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        guardCallback<bool>(false, [&] {
            window->onDestroyed();
            return true;
        });
        return r;
    }
    return dispatch(window, msg, wp, lp);
}

}  // namespace ocutwin
