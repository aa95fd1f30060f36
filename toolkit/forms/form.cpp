#include "form.h"

#include "exceptions.h"
#include "form_scaling.h"
#include "utf16.h"

#include <algorithm>

namespace ocutwin {

namespace {

constexpr int kDesignDpi = 96;

// The pixels per inch a window is shown at. Per-monitor aware, a window on a 150 % screen is
// drawn at 144; the system says so through GetDpiForWindow (Windows 10 1607 and later) and, on
// older systems, every window takes the system's density of the screen device context.
int windowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    const WindowDc screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : kDesignDpi;
}

// SetWindowPos on a maximised or minimised window leaves the size it comes back at alone. Such a
// window takes the size as its restore rectangle instead (-1: that side kept): a maximised one
// is restored to it, a minimised one stays so and comes back at it. Neither is activated. False
// for a window that is neither.
bool resizeRestored(HWND window, int width, int height) {
    const bool minimised = IsIconic(window) != FALSE;
    if (!minimised && !IsZoomed(window)) return false;
    WINDOWPLACEMENT place{};
    place.length = sizeof(place);
    if (!GetWindowPlacement(window, &place)) return false;
    RECT& normal = place.rcNormalPosition;
    if (width >= 0) normal.right = normal.left + width;
    if (height >= 0) normal.bottom = normal.top + height;
    place.showCmd = minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE;
    place.flags &= ~static_cast<UINT>(WPF_RESTORETOMAXIMIZED);
    return SetWindowPlacement(window, &place) != FALSE;
}

}  // namespace

POINT centredPosition(int screenWidth, int screenHeight, int width, int height) {
    // Integer division rounds toward zero, then a window larger than the screen sits at 0.
    return POINT{std::max(0, (screenWidth - width) / 2), std::max(0, (screenHeight - height) / 2)};
}

TForm::TForm(std::string name, HWND owner) : name_(std::move(name)), owner_(owner) {}

TForm::~TForm() {
    for (const auto& unbind : unbindEvents_) unbind();
    // Children before parents: the last made is the deepest.
    timers_.clear();
    while (!controls_.empty()) controls_.pop_back();
}

void TForm::createWindow(const std::wstring& className, const std::string& caption, int left,
                         int top, int width, int height) {
    registerClass(className.c_str(), CS_DBLCLKS, nullptr, nullptr, ClassIcon::Application);
    create(className.c_str(), utf8ToWide(caption),
           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, left, top,
           width, height, owner_);
    dpi_ = windowDpi(handle());
}

void TForm::setCaption(const std::string& utf8) {
    SetWindowTextW(handle(), utf8ToWide(utf8).c_str());
}

std::string TForm::caption() const {
    return windowTextUtf8(handle());
}

void TForm::setColor(int systemColor) {
    color_ = systemColor;
    if (handle()) InvalidateRect(handle(), nullptr, TRUE);
}

void TForm::setFont(const FontSpec& font) {
    HFONT handle =
        CreateFontW(font.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    static_cast<BYTE>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, utf8ToWide(font.name).c_str());
    if (!handle) throw Exception("CreateFont failed");
    GdiObject<HFONT> owned(handle);
    for (const auto& control : controls_)
        SendMessageW(control->handle(), WM_SETFONT, reinterpret_cast<WPARAM>(handle), FALSE);
    font_ = std::move(owned);
}

FontSpec TForm::fontAt(int dpi) const {
    FontSpec font = designFont_;
    font.height = scaleFontHeight(font.height, dpi, designFontDpi_);
    return font;
}

void TForm::setDesignFont(const FontSpec& font, int designDpi) {
    designFont_ = font;
    designFontDpi_ = designDpi;
    setFont(fontAt(dpi_));
}

int TForm::scaled(int at96) const {
    return mulDiv(at96, dpi_, kDesignDpi);
}

void TForm::dpiChanged(int dpi, const RECT& suggested) {
    if (dpi <= 0) return;
    const int before = dpi_;
    dpi_ = dpi;
    if (designFontDpi_ != 0) setFont(fontAt(dpi));
    if (dpi != before)
        for (const auto& control : controls_) control->rescale(dpi, before);
    SetWindowPos(handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layout();
    InvalidateRect(handle(), nullptr, TRUE);
}

void TForm::setWidth(int width) {
    if (resizeRestored(handle(), width, -1)) return;
    SetWindowPos(handle(), nullptr, 0, 0, width, height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TForm::setHeight(int height) {
    if (resizeRestored(handle(), -1, height)) return;
    SetWindowPos(handle(), nullptr, 0, 0, width(), height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

int TForm::width() const {
    RECT r{};
    GetWindowRect(handle(), &r);
    return r.right - r.left;
}

int TForm::height() const {
    RECT r{};
    GetWindowRect(handle(), &r);
    return r.bottom - r.top;
}

void TForm::centreOnScreen() {
    const POINT p = centredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                    width(), height());
    SetWindowPos(handle(), nullptr, p.x, p.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TForm::show(int showCommand) {
    if (!shown_) {
        shown_ = true;
        if (position_ == FormPosition::ScreenCenter) centreOnScreen();
    }
    ShowWindow(handle(), showCommand);
}

void TForm::close() {
    SendMessageW(handle(), WM_CLOSE, 0, 0);
}

void TForm::doClose() {
    CloseAction action = CloseAction::Hide;
    if (onClose) onClose(action);
    if (action == CloseAction::None) return;
    ShowWindow(handle(), SW_HIDE);
    if (onClosed) onClosed();
}

TTimer& TForm::addTimer(std::string name) {
    timers_.push_back(std::make_unique<TTimer>(std::move(name)));
    return *timers_.back();
}

void TForm::adopt(std::unique_ptr<TControl> control) {
    if (font_)
        SendMessageW(control->handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    controls_.push_back(std::move(control));
}

TControl* TForm::findControl(const std::string& name) const {
    for (const auto& control : controls_)
        if (control->name() == name) return control.get();
    return nullptr;
}

TTimer* TForm::findTimer(const std::string& name) const {
    for (const auto& timer : timers_)
        if (timer->name() == name) return timer.get();
    return nullptr;
}

void TForm::layout() {
    if (!handle()) return;
    if (layingOut_) {
        // A control changed its own size while being placed (a dock fits its height to its
        // tool windows): place everything again once this pass is done.
        layoutAgain_ = true;
        return;
    }
    layingOut_ = true;
    for (int pass = 0; pass < 3; ++pass) {
        layoutAgain_ = false;
        placeAligned();
        if (!layoutAgain_) break;
    }
    layingOut_ = false;
}

void TForm::placeAligned() {
    RECT client{};
    GetClientRect(handle(), &client);
    int top = client.top;
    for (const auto& control : controls_) {
        if (control->align() != Align::Top || GetParent(control->handle()) != handle()) continue;
        // The window's own flag: while the form is hidden no child counts as visible.
        if (!(GetWindowLongPtrW(control->handle(), GWL_STYLE) & WS_VISIBLE)) continue;
        control->setBounds(client.left, top, client.right - client.left, control->height());
        top += control->height();  // what it took, which may differ from what it was given
    }
    for (const auto& control : controls_) {
        if (control->align() != Align::Client || GetParent(control->handle()) != handle()) continue;
        control->setBounds(client.left, top, client.right - client.left,
                           std::max(0, static_cast<int>(client.bottom) - top));
    }
}

// The form's own placing moves its aligned children too: layout() then only asks for one more
// pass, which finds nothing more to move.
void TForm::childBoundsChanged(HWND child) {
    for (const auto& control : controls_) {
        if (control->handle() != child) continue;
        // A top-aligned one decides where the rest goes; the others are only placed.
        if (control->align() == Align::Top) layout();
        return;
    }
}

void TForm::onSize(int, int) {
    layout();
}

bool TForm::onEraseBackground(HDC dc) {
    RECT r{};
    GetClientRect(handle(), &r);
    FillRect(dc, &r, GetSysColorBrush(color_));
    return true;
}

void TForm::onCloseRequest() {
    doClose();
}

// Minimising the main form minimises the application, as its taskbar button does.
void TForm::onSysCommand(UINT command) {
    if (command == SC_MINIMIZE && onMinimize) {
        onMinimize();
        return;
    }
    WindowBase::onSysCommand(command);
}

// A plain window does not keep its focused control across activation as a dialog does; keep it
// here.
void TForm::onActivate(bool active, bool minimized, HWND other) {
    if (!active) {
        const HWND focus = GetFocus();
        if (focus && IsChild(handle(), focus)) focused_ = focus;
    } else if (!minimized) {
        const HWND target = focused_ && IsWindow(focused_) && IsChild(handle(), focused_)
                                ? focused_
                                : GetNextDlgTabItem(handle(), nullptr, FALSE);
        if (target) {
            SetFocus(target);
            return;
        }
    }
    WindowBase::onActivate(active, minimized, other);
}

// IDOK and IDCANCEL from the dialog keys of the message loop: nothing to do.
void TForm::onCommand(WORD, WORD, HWND) {}

LRESULT TForm::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DPICHANGED) {
        dpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
        return 0;
    }
    if (msg == childBoundsChangedMessage()) {
        childBoundsChanged(reinterpret_cast<HWND>(wp));
        return 0;
    }
    return WindowBase::onMessage(msg, wp, lp);
}

}  // namespace ocutwin
