// The top-level window a tool window floats in: a small-caption tool window with a close button
// and a sizing border, owned by the main form so that it stays above it. A click never
// activates it (WS_EX_NOACTIVATE, MA_NOACTIVATE; the thread hook vetoes the rest), its caption
// drag is the toolbar drag rather than the system move loop, and it tells its host when the
// application loses or regains activation.
#pragma once

#include "tool_window_host.h"
#include "window_base.h"

#include <string>

namespace ocutwin {

class FloatingToolFrame : public WindowBase {
  public:
    FloatingToolFrame(ToolWindowHost& host, HWND owner, const std::wstring& caption);

    // The window rectangle that gives the client size.
    static SIZE outerSize(SIZE client);
    static SIZE minimumClientSize();

    // Moves and sizes without activating; shows it unless `show` is false.
    void place(POINT topLeft, SIZE client);
    void show(bool visible);

  protected:
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    ToolWindowHost& host_;
    bool closeButtonDown_ = false;
};

}  // namespace ocutwin
