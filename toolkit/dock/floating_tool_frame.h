// The top-level window a tool window floats in: a small-caption tool window with a close button
// and a sizing border, owned by the main form so that it stays above it. A click never
// activates it (WS_EX_NOACTIVATE, MA_NOACTIVATE; the thread hook vetoes the rest), its caption
// drag is the toolbar drag rather than the system move loop, and it tells its host when the
// application loses or regains activation.
#pragma once

#include "window_base.h"

#include <string>

namespace ocutwin {

class FloatingToolFrame : public WindowBase {
  public:
    // What the frame asks of the tool window floating in it.
    class Host {
      public:
        // Left button down on the caption (screen coordinates); the drag captures the mouse
        // in captureWindow.
        virtual void beginDrag(HWND captureWindow, POINT screen) = 0;
        // Double-click on the caption.
        virtual void toggleDocking() = 0;
        // The caption's close button.
        virtual void closeButtonClicked() = 0;
        // WM_CLOSE or any other close command sent to the frame.
        virtual void closeRequested() = 0;
        virtual void floatingClientResized(SIZE client) = 0;
        // WM_ACTIVATEAPP reaching the frame: the application lost or regained activation.
        virtual void applicationActivated(bool active) = 0;
        // The frame became active (an edit took the focus) or gave activation away.
        virtual void floatingActivated(bool active, HWND other) = 0;

      protected:
        ~Host() = default;
    };

    FloatingToolFrame(Host& host, HWND owner, const std::wstring& caption);

    // The window rectangle that gives the client size.
    static SIZE outerSize(SIZE client);

    // Moves and sizes without activating.
    void place(POINT topLeft, SIZE client);
    // Shows without activating, on top of its owner, or hides.
    void show(bool visible);

  protected:
    void onSize(int width, int height) override;
    void onCloseRequest() override;
    void onActivate(bool active, bool minimized, HWND other) override;
    void onSysCommand(UINT command) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    static SIZE minimumClientSize();

    // The messages the base has no hook for.
    LRESULT onNonClientButtonDown(WPARAM hit, LPARAM lp);
    LRESULT onNonClientDoubleClick(WPARAM hit, LPARAM lp);
    LRESULT onMinMaxInfo(WPARAM wp, LPARAM lp);

    Host& host_;
    bool closeButtonDown_ = false;
};

}  // namespace ocutwin
