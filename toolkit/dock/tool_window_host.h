// What the two inner windows of a tool window (its client window and its floating frame) ask of
// the tool window that owns them.
#pragma once

#include <windows.h>

namespace ocutwin {

class ToolWindowHost {
  public:
    // Left button down on the grip, on empty space or on the floating caption.
    virtual void beginDrag(HWND captureWindow, POINT screen) = 0;
    // Double-click on the grip, on empty space or on the floating caption.
    virtual void toggleDocking() = 0;
    // The floating caption's close button.
    virtual void closeButtonClicked() = 0;
    // WM_CLOSE or any other close command sent to the floating window.
    virtual void closeRequested() = 0;
    virtual void floatingClientResized(SIZE client) = 0;
    // WM_ACTIVATEAPP reaching the floating window: the application lost or regained activation.
    virtual void applicationActivated(bool active) = 0;
    // The floating window became active (an edit took the focus) or gave activation away.
    virtual void floatingActivated(bool active, HWND other) = 0;
    // Esc pressed in the client window itself.
    virtual void escapePressed() = 0;
    // The main form's top-level window; null once the dock is gone.
    virtual HWND mainWindow() const = 0;

  protected:
    ~ToolWindowHost() = default;
};

}  // namespace ocutwin
