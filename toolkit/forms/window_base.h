// The thin window base every window of ours derives from: the toolkit's, the stand-in's and the
// tests'. It owns the HWND, finds its object again from WM_NCCREATE on and hands each message
// to one small typed hook. This is the one window procedure of the program.
//
// onMessage sees each message first; the base's hands it to its hook, or to the class's
// procedure when it has none. A window overrides onMessage only for the rare message without a
// hook and gives the rest to its base's onMessage.
//
// Every hook's default does what the window's class would have done with the message (for our
// own classes DefWindowProc, for a subclassed BUTTON or EDIT the class's procedure); an
// override that wants that as well calls the base's hook, or passOn(). The on-events of the
// controls (TImage::onMouseDown, TForm::onClose) are the program's; these hooks are the
// window's own and named apart from them.
//
// No C++ exception may unwind through a Windows frame, so the procedure runs every hook inside
// guardCallback (callback_guard.h).
#pragma once

#include <windows.h>

#include <string>

namespace ocutwin {

enum class MouseButton { Left, Right, Middle };

// Bits of a mouse hook's shift state: modifier keys and mouse buttons down at the message.
namespace shift_state {
constexpr unsigned Shift = 1u << 0;
constexpr unsigned Alt = 1u << 1;
constexpr unsigned Ctrl = 1u << 2;
constexpr unsigned Left = 1u << 3;
constexpr unsigned Right = 1u << 4;
constexpr unsigned Middle = 1u << 5;
constexpr unsigned Double = 1u << 6;  // the button-down of a double-click
}  // namespace shift_state

// The shift state of a mouse message's wParam (MK_ flags); Alt is not in it and is read from
// the keyboard state.
unsigned shiftStateOf(WPARAM keys, bool doubleClick = false);
// The shift state as a mouse message would carry it now, from the keyboard state.
unsigned currentShiftState();

// The client point of a mouse message's lParam; negative beyond the left or top edge while the
// mouse is captured.
POINT pointOf(LPARAM lp);
// Where the pointer was when the message in hand was sent, in screen coordinates.
POINT messageScreenPoint();

// BeginPaint and EndPaint of a WM_PAINT, the one pair in the program.
class PaintScope {
  public:
    explicit PaintScope(HWND window);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC dc() const { return dc_; }
    const RECT& dirty() const { return ps_.rcPaint; }

  private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

class WindowBase {
  public:
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;
    virtual ~WindowBase();

    HWND handle() const { return hwnd_; }
    // Where child controls go; a control with a frame or a grip of its own overrides it.
    virtual HWND clientHandle() const { return hwnd_; }

  protected:
    // Registers (once per process) a window class of this name with the shared procedure.
    // Top-level windows the user sees in the taskbar or a caption take the application's icon.
    enum class ClassIcon { None, Application };
    static void registerClass(const wchar_t* className, UINT style = CS_DBLCLKS,
                              HBRUSH background = nullptr, HCURSOR cursor = nullptr,
                              ClassIcon icon = ClassIcon::None);
    // Creates a window of a class registered with registerClass, bound to this object.
    void create(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle,
                int x, int y, int width, int height, HWND parent, HMENU idOrMenu = nullptr);
    // Creates a window of a system class (BUTTON, EDIT) and subclasses it to this object
    // (SetWindowSubclass); what the hooks do not take goes to the class's own procedure. The
    // subclass begins once the class has made the window: its creation messages (WM_NCCREATE,
    // WM_CREATE, the first WM_SIZE) reach the class only, never a hook.
    void createSystem(const wchar_t* className, const std::wstring& text, DWORD style,
                      DWORD exStyle, int x, int y, int width, int height, HWND parent,
                      HMENU id = nullptr);

    // WM_CREATE. An exception fails the creation (CreateWindowEx returns null).
    virtual void onCreate() {}
    // WM_PAINT, inside the base's PaintScope; for windows of our own classes (a system control
    // paints as its class does). The default leaves the class background BeginPaint drew.
    virtual void onPaint(HDC /*dc*/, const RECT& /*dirty*/) {}
    // WM_ERASEBKGND: true when the hook erased (or will cover) the whole background.
    virtual bool onEraseBackground(HDC dc);
    // WM_SIZE with the new client size, unless the window was minimised (that one is passed on).
    virtual void onSize(int width, int height);
    // WM_WINDOWPOSCHANGED. The default sends WM_SIZE and WM_MOVE.
    virtual void onWindowPosChanged(const WINDOWPOS& pos);

    // Button down (double-clicks carry shift_state::Double), button up and moves, at client
    // points.
    virtual void onMouseButtonDown(MouseButton button, POINT at, unsigned shiftState);
    virtual void onMouseButtonUp(MouseButton button, POINT at, unsigned shiftState);
    virtual void onMouseMotion(POINT at, unsigned shiftState);
    // WM_CAPTURECHANGED to another window or to none: the mouse was taken away.
    virtual void onCaptureLost();
    // WM_MOUSEWHEEL (WM_MOUSEHWHEEL: horizontal); delta in WHEEL_DELTA units, positive away from
    // the user or to the right.
    virtual void onWheel(int delta, bool horizontal);
    // WM_HSCROLL / WM_VSCROLL of the window's own bars (SB_HORZ, SB_VERT) with the SB_ request.
    virtual void onScroll(int bar, WORD request);

    // WM_TIMER of a SetTimer id on this window.
    virtual void onTick(UINT_PTR id);
    // WM_CLOSE. The default destroys the window.
    virtual void onCloseRequest();
    // WM_ACTIVATE: active or not, minimised, the window on the other side of the change.
    virtual void onActivate(bool active, bool minimized, HWND other);
    // WM_SYSCOMMAND with the SC_ command (low four bits cleared).
    virtual void onSysCommand(UINT command);
    // WM_COMMAND that no control of ours took as its notification: menus, accelerators, the
    // dialog keys' IDOK and IDCANCEL, or a foreign control.
    virtual void onCommand(WORD id, WORD code, HWND control);
    // A WM_COMMAND notification this control sent to its parent (a button's BN_CLICKED), handed
    // back to the control's own object whatever window the parent is. True when handled; the
    // parent then does not see the message.
    virtual bool onCommandNotification(WORD /*code*/) { return false; }
    // After WM_NCDESTROY: the handle is already gone.
    virtual void onDestroyed() {}

    // Every message, first: the base's hands it to its hook or passes it on unchanged.
    virtual LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp);
    // The class's procedure for any message.
    LRESULT defaultProc(UINT msg, WPARAM wp, LPARAM lp);
    // Inside a hook: the class's procedure for the message in hand; its result becomes the
    // message's. Throws Exception outside a delivery of a message to this window.
    void passOn();

  private:
    struct Delivery;
    static LRESULT CALLBACK ownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                         DWORD_PTR self);
    static LRESULT dispatch(WindowBase* self, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT route(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT routeMouse(UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
    bool subclassed_ = false;  // a system control's window, subclassed to this object
    // The message in hand on this thread, for passOn. Not a member of the window: a window
    // its own hook destroys is not touched afterwards.
    static thread_local Delivery* delivery_;
};

}  // namespace ocutwin
