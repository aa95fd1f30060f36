#include "application.h"

#include "app_title.h"
#include "callback_guard.h"
#include "error_text.h"
#include "exceptions.h"
#include "form.h"
#include "utf16.h"

#include <objbase.h>

#include <algorithm>
#include <cwchar>

namespace ocutwin {

namespace {

constexpr wchar_t kApplicationClass[] = L"OcutwinApplication";
constexpr int kOffScreen = -32000;
Application* gInstance = nullptr;
Application::BoxFunction gShowBox = &MessageBoxW;

// Disables the visible, enabled windows of this thread but the kept ones, and enables them
// again, in reverse order, when it goes.
class DisabledWindows {
  public:
    explicit DisabledWindows(std::vector<HWND> keep) : keep_(std::move(keep)) {
        EnumThreadWindows(GetCurrentThreadId(), &DisabledWindows::visit,
                          reinterpret_cast<LPARAM>(this));
        for (HWND w : windows_) EnableWindow(w, FALSE);
    }
    ~DisabledWindows() {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (IsWindow(*it)) EnableWindow(*it, TRUE);
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

  private:
    static BOOL CALLBACK visit(HWND w, LPARAM self) {
        auto* me = reinterpret_cast<DisabledWindows*>(self);
        const bool kept = std::find(me->keep_.begin(), me->keep_.end(), w) != me->keep_.end();
        if (!kept && IsWindowVisible(w) && IsWindowEnabled(w)) me->windows_.push_back(w);
        return TRUE;
    }
    std::vector<HWND> keep_;
    std::vector<HWND> windows_;
};

bool isBox(HWND w) {
    wchar_t name[8] = {};
    return GetClassNameW(w, name, 8) && std::wcscmp(name, L"#32770") == 0;
}

BOOL CALLBACK findAnswerableBox(HWND w, LPARAM out) {
    if (!isBox(w) || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

// The box of this thread that is up and not covered by another (a box disables its owner), or
// null.
HWND answerableBox() {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &findAnswerableBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

bool canTakeActivation(HWND w, HWND applicationWindow) {
    return w && w != applicationWindow && IsWindow(w) && IsWindowVisible(w) && IsWindowEnabled(w) &&
           GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId();
}

}  // namespace

class Application::Window : public WindowBase {
  public:
    explicit Window(const std::wstring& title) {
        // Its icon is the taskbar button's.
        registerClass(kApplicationClass, 0, nullptr, nullptr, ClassIcon::Application);
        // Zero size and far off the screen: never seen (Wine would otherwise map a 1 x 1 X
        // window for it, a stray pixel in every capture), yet a taskbar button when shown.
        create(kApplicationClass, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
               kOffScreen, kOffScreen, 0, 0, nullptr);
    }

  protected:
    // Activation through the taskbar button goes on to the main form, and brings it back when
    // it started minimised.
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        TForm* form = mainForm();
        if (msg == WM_SETFOCUS && form && IsWindowVisible(form->handle()) &&
            IsWindowEnabled(form->handle())) {
            if (IsIconic(form->handle())) ShowWindow(form->handle(), SW_RESTORE);
            SetFocus(form->handle());
            return 0;
        }
        return WindowBase::onMessage(msg, wp, lp);
    }
    // Closing the taskbar button closes the main form.
    void onCloseRequest() override {
        if (TForm* form = mainForm()) form->close();
    }
    void onSysCommand(UINT command) override {
        TForm* form = mainForm();
        if (command == SC_CLOSE && form) {
            form->close();
            return;
        }
        WindowBase::onSysCommand(command);
    }

  private:
    static TForm* mainForm() {
        const Application* app = Application::instance();
        return app ? app->mainForm() : nullptr;
    }
};

std::wstring applicationTitleOf(const std::wstring& exePath) {
    std::wstring title = utf8ToWide(applicationTitle(wideToUtf8(exePath)));
    // The portable rule lower-cases ASCII; the system knows the rest of the alphabet.
    std::size_t first = title.empty() ? 0 : 1;
    if (title.size() >= 2 && IS_HIGH_SURROGATE(title[0]) && IS_LOW_SURROGATE(title[1])) first = 2;
    if (first < title.size())
        CharLowerBuffW(title.data() + first, static_cast<DWORD>(title.size() - first));
    return title;
}

std::wstring processTitle() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return applicationTitleOf(path);
}

std::wstring errorBoxText(std::exception_ptr error) {
    std::string message;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = e.message();
    } catch (...) {
        // Anything else becomes an Exception with an empty message.
    }
    return utf8ToWide(errorDisplayText(message));
}

Application::Application() : title_(processTitle()) {
    if (gInstance) throw Exception("A second application object");
    window_ = std::make_unique<Window>(title_);
    gInstance = this;
    previousErrorHandler_ =
        setCallbackErrorHandler([this](std::exception_ptr error) { showException(error); });
}

Application::~Application() {
    mainForm_.reset();
    window_.reset();
    setCallbackErrorHandler(std::move(previousErrorHandler_));
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::instance() noexcept {
    return gInstance;
}

HWND Application::handle() const {
    return window_ ? window_->handle() : nullptr;
}

void Application::setMainForm(std::unique_ptr<TForm> form) {
    mainForm_ = std::move(form);
    if (!mainForm_) return;
    mainForm_->onClosed = [this] { terminate(); };
    mainForm_->onMinimize = [this] { minimize(); };
}

namespace {

// How the process was asked to show its first window (STARTUPINFO), SW_SHOWNORMAL if not.
int startupShowCommand() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWNORMAL;
}

// The command the main form's first showing takes for the process's start-up show command. A
// start without the user's window in front (a minimised shortcut) does not take activation.
int firstShowCommand(int startup) {
    switch (startup) {
        case SW_SHOWMAXIMIZED:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_SHOWNOACTIVATE:
            return startup;
        case SW_MINIMIZE:
        case SW_FORCEMINIMIZE:
            return SW_SHOWMINNOACTIVE;
        default:
            // Hidden would leave a running program nobody can reach.
            return SW_SHOWNORMAL;
    }
}

}  // namespace

void Application::run() {
    if (mainForm_) {
        // Windows gives the start-up show command to the process's first ShowWindow, whatever
        // that call asks for: it must be the main form's, and the application window, which
        // is only there for the taskbar button, is shown after it.
        mainForm_->show(firstShowCommand(startupShowCommand()));
        ShowWindow(handle(), SW_SHOWNOACTIVATE);
    }
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        processMessage(msg);
    }
}

void Application::terminate() {
    if (handle()) ShowWindow(handle(), SW_HIDE);
    PostQuitMessage(0);
}

void Application::minimize() {
    ShowWindow(handle(), SW_MINIMIZE);
}

void Application::processMessage(MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd) {
        // Tab, arrows and the like among the controls of whatever top-level window of ours
        // holds the focus: the main form or a floating tool window.
        const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (root && root != handle() && IsDialogMessageW(root, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Application::showException(std::exception_ptr error) noexcept {
    try {
        const std::wstring text = errorBoxText(error);
        // No drag may go on behind the box.
        ReleaseCapture();
        // A box raised while another is up (a timer inside the first) goes over it and is owned
        // by it: answering it gives the one below the focus back, as any modal box does to its
        // owner.
        const HWND under = answerableBox();
        const HWND owner = under ? under : handle();
        const HWND active = under ? under : GetActiveWindow();
        const HWND focus = GetFocus();
        {
            const DisabledWindows disabled({handle(), owner});
            // Raised from a timer while the user works in the spreadsheet: to the front where
            // the system lets us, and above the other windows where it does not.
            gShowBox(owner, text.c_str(), title_.c_str(),
                     MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
        }
        activateAfterBox(active, focus);
    } catch (...) {
        // Nothing is left to show it with.
    }
}

Application::BoxFunction Application::setBoxFunction(BoxFunction show) noexcept {
    const BoxFunction previous = gShowBox;
    gShowBox = show ? show : &MessageBoxW;
    return previous;
}

// The system gives activation to the box's owner, the application window, while the program's
// windows are still disabled, and there it stays: hand it on to the window that had it, else
// the main form, with the focus where it was.
void Application::activateAfterBox(HWND active, HWND focus) {
    HWND target = active;
    if (!canTakeActivation(target, handle())) target = mainForm_ ? mainForm_->handle() : nullptr;
    if (!canTakeActivation(target, handle())) return;
    // The user may have gone on to another program meanwhile; do not take the front from it.
    const HWND front = GetForegroundWindow();
    if (front && GetWindowThreadProcessId(front, nullptr) != GetCurrentThreadId()) return;
    SetForegroundWindow(target);
    if (focus && IsWindow(focus) && IsWindowEnabled(focus) && IsChild(target, focus))
        SetFocus(focus);
}

void showStartupError(std::exception_ptr error) noexcept {
    try {
        const std::wstring text = errorBoxText(error);
        gShowBox(nullptr, text.c_str(), processTitle().c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
    }
}

}  // namespace ocutwin
