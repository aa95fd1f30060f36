#include "window_base.h"

#include "app_icon.h"
#include "callback_guard.h"
#include "exceptions.h"

namespace ocutwin {

namespace {
constexpr wchar_t kSelfProp[] = L"ocutwin.window";

HINSTANCE moduleInstance() { return GetModuleHandleW(nullptr); }
}  // namespace

WindowBase::~WindowBase() {
    if (hwnd_) {
        HWND hwnd = hwnd_;
        // Unbind first so that messages sent during destruction do not reach a half-destroyed
        // object.
        RemovePropW(hwnd, kSelfProp);
        if (systemProc_) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

void WindowBase::registerClass(const wchar_t* className, UINT style, HBRUSH background,
                               HCURSOR cursor, ClassIcon icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(moduleInstance(), className, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &WindowBase::ownProc;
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
    HWND hwnd = CreateWindowExW(exStyle, className, text.c_str(), style, x, y, width, height,
                                parent, idOrMenu, moduleInstance(), this);
    if (!hwnd) throw Exception("CreateWindowEx failed");
    hwnd_ = hwnd;
}

void WindowBase::createSystem(const wchar_t* className, const std::wstring& text, DWORD style,
                              DWORD exStyle, int x, int y, int width, int height, HWND parent,
                              HMENU id) {
    HWND hwnd = CreateWindowExW(exStyle, className, text.c_str(), style, x, y, width, height,
                                parent, id, moduleInstance(), nullptr);
    if (!hwnd) throw Exception("CreateWindowEx failed");
    hwnd_ = hwnd;
    SetPropW(hwnd, kSelfProp, this);
    systemProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowBase::subclassProc)));
}

LRESULT WindowBase::onMessage(UINT msg, WPARAM wp, LPARAM lp) { return defaultProc(msg, wp, lp); }

LRESULT WindowBase::defaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (systemProc_) return CallWindowProcW(systemProc_, hwnd_, msg, wp, lp);
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT WindowBase::dispatch(WindowBase* self, UINT msg, WPARAM wp, LPARAM lp) {
    HWND hwnd = self->hwnd_;
    if (msg == WM_COMMAND && lp != 0) {
        // Notifications go back to the control that sent them (also when the dialog keys of
        // the message loop send a button's click to the top-level window).
        auto* control = static_cast<WindowBase*>(GetPropW(reinterpret_cast<HWND>(lp), kSelfProp));
        if (control && control != self &&
            guardCallback<bool>(true, [&] { return control->onCommandNotification(HIWORD(wp)); }))
            return 0;
    }
    const LRESULT result = guardCallback<LRESULT>(0, [&] { return self->onMessage(msg, wp, lp); });
    if (msg == WM_NCDESTROY) {
        RemovePropW(hwnd, kSelfProp);
        self->hwnd_ = nullptr;
        self->onDestroyed();
    }
    return result;
}

LRESULT CALLBACK WindowBase::ownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<WindowBase*>(cs->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            SetPropW(hwnd, kSelfProp, self);
        }
    }
    auto* self = static_cast<WindowBase*>(GetPropW(hwnd, kSelfProp));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return dispatch(self, msg, wp, lp);
}

LRESULT CALLBACK WindowBase::subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<WindowBase*>(GetPropW(hwnd, kSelfProp));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // Hand the window back to its class before it goes.
        WNDPROC original = self->systemProc_;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(hwnd, kSelfProp);
        self->hwnd_ = nullptr;
        self->systemProc_ = nullptr;
        const LRESULT r = CallWindowProcW(original, hwnd, msg, wp, lp);
        self->onDestroyed();
        return r;
    }
    return dispatch(self, msg, wp, lp);
}

}  // namespace ocutwin
