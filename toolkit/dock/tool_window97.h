// A dockable tool window. Docked, it is a child of its dock: its client area plus a 2-pixel
// raised frame and a 9-pixel grip at its left. Floating, its client window moves into a small
// top-level window owned by the main form. The controls live in clientHandle() and keep their
// client coordinates in both states.
//
// The user drags it by the grip or empty space along the dock or off it (Ctrl: no docking,
// Esc: cancel), double-clicks to float or dock again, resizes it while floating and closes it
// with the floating caption's close button, which hides it for good. Floating, it hides while
// the application is inactive and a click never activates it; only a text box in it takes the
// keyboard when clicked, and Esc there gives the focus back to the main window. Any other close
// request sent to the floating window (WM_CLOSE, Alt+F4 in its text box) closes the main window.
//
// Message loops need not do anything for this: a thread hook sees Esc and vetoes activation.
#pragma once

#include "control.h"
#include "dock97.h"
#include "floating_tool_frame.h"
#include "tool_window_hooks.h"

#include <memory>
#include <optional>
#include <string>

namespace ocutwin {

class TToolWindow97 : public TControl,
                      private DockedTool,
                      private FloatingToolFrame::Host,
                      private ToolWindowFilter {
  public:
    // Docked on dock at DockPos 0, shown. Its place is the dock's business: of the args it
    // takes the name, and the width and height of its client area in pixels.
    TToolWindow97(TDock97& dock, const CreateArgs& args, std::wstring caption);
    ~TToolWindow97() override;

    // The parent for the tool window's controls.
    HWND clientHandle() const override;
    // The floating top-level window; null until the tool window first floats.
    HWND floatingHandle() const;

    bool docked() const { return docked_; }
    bool floating() const { return !docked_; }
    // Shown by the program and not closed; a floating one may still be hidden for a while
    // because the application is inactive. (visible() speaks of the docked window only.)
    bool shown() const { return shown_; }
    void setVisible(bool visible) override;

    int dockPos() const override { return dockPos_; }
    void setDockPos(int pos);

    // The form loader's bounds: `left` is the DockPos; the size follows the client size.
    void setBounds(int left, int top, int width, int height) override;
    // Client size and dock position; the frame and the grip keep their pixels.
    void rescale(int numerator, int denominator) override;

    // Floats with the floating window's top-left corner at a screen point.
    void floatAt(POINT topLeft);
    // Docks again on its dock at DockPos.
    void dock();

  private:
    class ClientWindow;

    // DockedTool
    bool inDockRow() const override { return docked_ && shown_; }
    // Client size plus frame and grip.
    SIZE dockedSize() const override;
    HWND dockedWindow() const override { return handle(); }
    void dockDestroyed() override;

    // FloatingToolFrame::Host, and the client window's drag and double-click
    void beginDrag(HWND captureWindow, POINT screen) override;
    void toggleDocking() override;
    void closeButtonClicked() override;
    void closeRequested() override;
    void floatingClientResized(SIZE client) override;
    void applicationActivated(bool active) override;
    void floatingActivated(bool active, HWND other) override;

    // ToolWindowFilter
    bool blocksFocus(HWND target, HWND previous) override;
    bool blocksActivation(HWND target) override;
    // Esc in a control of the floating window: gives the focus back and swallows the key.
    bool filterMessage(MSG& msg) override;

    bool onEraseBackground(HDC dc) override;
    void onPaint(HDC dc, const RECT& dirty) override;
    void onMouseButtonDown(MouseButton button, POINT at, unsigned shiftState) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    // A button down at a client point of the docked window or the client window: the left one
    // drags, or floats or docks again when it is a double-click. False for the other buttons.
    bool grabbed(HWND window, MouseButton button, POINT at, unsigned shiftState);

    // The client size when docked (the floating window starts with it too).
    void setClientSize(int width, int height);
    // Esc pressed in the client window itself.
    void escapePressed();
    // The main form's top-level window; null once the dock is gone.
    HWND mainWindow() const;
    // Gives the keyboard back to the main window (to the control that had it before).
    void returnFocusToMain();
    void moveFocusOutOfClient();
    bool ownsFloating(HWND window) const;
    POINT defaultFloatPosition() const;
    void showFloating(bool visible);

    TDock97* dock_;
    std::wstring caption_;
    SIZE clientSize_;
    SIZE floatingClient_;
    std::optional<POINT> floatingPos_;
    int dockPos_ = 0;
    bool docked_ = true;
    bool shown_ = true;
    bool hiddenWhileInactive_ = false;
    bool activationGranted_ = false;
    HWND focusBefore_ = nullptr;
    std::unique_ptr<ClientWindow> client_;
    std::unique_ptr<FloatingToolFrame> frame_;
    std::optional<ScopedToolWindowFilter> filterRegistration_;
};

}  // namespace ocutwin
