// The thin window base every toolkit window derives from. It owns the HWND, finds its object
// again in the window procedure and hands each message to a virtual hook. No C++ exception may
// unwind through a Windows frame, so the procedure catches everything and gives it to the
// application's error display (see callback_guard.h).
#pragma once

#include <windows.h>

#include <string>

namespace ocutwin {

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
    // Creates a window of a system class (BUTTON, EDIT) and subclasses it to this object;
    // unhandled messages go to the class's own procedure.
    void createSystem(const wchar_t* className, const std::wstring& text, DWORD style,
                      DWORD exStyle, int x, int y, int width, int height, HWND parent,
                      HMENU id = nullptr);

    // Every message of the window. The default passes it on unchanged.
    virtual LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT defaultProc(UINT msg, WPARAM wp, LPARAM lp);
    // Called after WM_NCDESTROY: the handle is already gone.
    virtual void onDestroyed() {}
    // A WM_COMMAND notification this control sent to its parent (a button's BN_CLICKED), handed
    // back to the control's own object whatever window the parent is. True when handled; the
    // parent then does not see the message.
    virtual bool onCommandNotification(WORD /*code*/) { return false; }

private:
    static LRESULT CALLBACK ownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT dispatch(WindowBase* self, UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
    WNDPROC systemProc_ = nullptr;  // set for subclassed system controls
};

}  // namespace ocutwin
