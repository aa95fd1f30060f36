// Floating tool windows must never be activated by a click and must see Esc pressed in their
// controls, whatever message loop is running (the application's, a message box's, a drag's).
// Two hooks on the user-interface thread give that without asking every loop for help: a CBT
// hook vetoes focus and activation, a get-message hook sees each message before it is
// dispatched. They are installed while at least one filter is registered: a tool window
// registers while it floats.
#pragma once

#include <windows.h>

namespace ocutwin {

class ToolWindowFilter {
  public:
    // True stops SetFocus(target); previous is the window losing the focus.
    virtual bool blocksFocus(HWND target, HWND previous) = 0;
    // True stops the activation of target.
    virtual bool blocksActivation(HWND target) = 0;
    // Sees every message taken from the queue; true swallows it.
    virtual bool filterMessage(MSG& msg) = 0;

  protected:
    ~ToolWindowFilter() = default;
};

// Whether the hooks are in place now.
bool toolWindowHooksInstalled();

// Registers a filter for its lifetime. User-interface thread only.
class ScopedToolWindowFilter {
  public:
    explicit ScopedToolWindowFilter(ToolWindowFilter& filter);
    ScopedToolWindowFilter(const ScopedToolWindowFilter&) = delete;
    ScopedToolWindowFilter& operator=(const ScopedToolWindowFilter&) = delete;
    ~ScopedToolWindowFilter();

  private:
    ToolWindowFilter& filter_;
};

}  // namespace ocutwin
