// The window that holds a tool window's controls. It moves between the docked window and the
// floating frame with SetParent, so the controls never have to be re-created and their
// coordinates stay client coordinates. Notifications of the controls go on to the main form,
// which handles them as for its own children.
#pragma once

#include "tool_window_host.h"
#include "window_base.h"

namespace ocutwin {

class ToolClientWindow : public WindowBase {
  public:
    ToolClientWindow(ToolWindowHost& host, HWND parent, int x, int y, int width, int height);

    void moveTo(HWND parent, int x, int y, int width, int height);

  protected:
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    ToolWindowHost& host_;
};

}  // namespace ocutwin
